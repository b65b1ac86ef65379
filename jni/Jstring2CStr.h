// Jstring2CStr: a Java string as the game's message text (and utf8Text for the host's other strings).
//
// The host's social messages are JSON; the game reads them as the string's bytes in the GB2312
// character set. GB2312 has no Hangul, no emoji and no accented Latin letters beyond a few, and
// Java would turn each such character into "?" — a Korean friend's name would arrive as "???".
// So every UTF-16 unit that GB2312 cannot encode (and U+0000, which a zero-terminated text
// cannot carry) is first written as a JSON escape "\uXXXX"; inside a JSON string that is the
// same character, so a JSON message keeps every character. Characters GB2312 has (ASCII, Chinese,
// Greek, Cyrillic, ...) become its bytes as they are.
//
// When the VM has no GB2312 charset at all, every non-ASCII unit is escaped and the text is
// plain ASCII (which GB2312 shares), again without loss for JSON.
#pragma once

#include <jni.h>

#include <string>

// A new zero-terminated copy owned by the caller (release it with delete[]); null for a null
// or empty string, or when the VM cannot give the bytes (one log line).
char* Jstring2CStr(JNIEnv* env, jstring jstr);

// A Java string as UTF-8 (the JVM's modified UTF-8): paths and keys the host passes, never a
// message. Empty for a null string.
std::string utf8Text(JNIEnv* env, jstring s);
