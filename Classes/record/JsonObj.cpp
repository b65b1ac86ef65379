/*
 * Makes a fresh holder whose JSON value starts as null.
 */
#include "record/JsonObj.h"

engine::Ptr<JsonObj> JsonObj::create() { return engine::make<JsonObj>(); }
