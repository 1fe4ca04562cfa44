#pragma once
// Configuration tables by id. Every call reads and decodes the file again: the
// managers read each table once at login and keep what they build.
#include <vector>

#include "engine/Json.h"

using Json = engine::Json;

enum class JsonShape { Object, Array };

// The shape a table's readers expect (object of rows keyed by id, or array of rows in order).
JsonShape expectedJsonShape(int id);

// The decoded table of the file the id names. A missing or malformed file (or an
// unknown id) gives a log line naming it and an empty table of the expected shape.
Json getJsonData(int id);

// The table's top-level values as a list: an array's elements in file order, an
// object's member values in no promised order (callers that need one sort).
std::vector<Json> getJsonArrayData(int id);

// Reads a data file by name through the search paths; the same failure rule.
Json readDataFile(const std::string& name, JsonShape shape);
