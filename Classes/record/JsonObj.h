// JsonObj: a reference-counted holder of one JSON value, the object the social bridge posts
// with its notifications so observers can read the host's whole message.
#pragma once

#include <json/json.h>

#include "engine/base/Ptr.h"
#include "engine/base/Ref.h"

class JsonObj : public engine::Ref {
 public:
  // An empty holder (null value).
  static engine::Ptr<JsonObj> create();

  Json::Value value;
};
