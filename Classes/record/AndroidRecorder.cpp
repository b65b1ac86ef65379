/*
 * Both calls pass straight through to the host, with no copy cached here.
 */
#include "record/AndroidRecorder.h"

#include "host/HostCalls.h"

void AndroidRecorder::saveRecord(const std::string& text) {
  HostCalls::callVoid(HostCalls::kSaveRecord, {text});
}

std::string AndroidRecorder::getRecord() { return HostCalls::callText(HostCalls::kGetRecord); }
