#pragma once
// The JSON support: the value model and its reader and writer.
#include "net/formats/JSONBuilder.h"
#include "net/formats/JSONValue.h"
