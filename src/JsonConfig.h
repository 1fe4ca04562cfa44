#pragma once
// Configuration tables by id. Each call reads the file again, but a file whose
// text is what it was is not decoded again: the process keeps every table it
// decoded, by full path, beside the text it came from.
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

using Json = engine::Json;

enum class JsonShape { Object, Array };

// The shape a table's readers expect (object of rows keyed by id, or array of rows in order).
JsonShape expectedJsonShape(int id);

// The decoded table of the file the id names. A missing or malformed file (or an
// unknown id) gives a log line naming it and an empty table of the expected shape.
Json getJsonData(int id);
// The same table, shared and never copied: the same object for as long as the
// file's text stays the same, so a reader may key what it builds from it on the pointer.
std::shared_ptr<const Json> getJsonTable(int id);

// The table's top-level values as a list: an array's elements in file order, an
// object's member values in no promised order (callers that need one sort).
std::vector<Json> getJsonArrayData(int id);

// Reads a data file by name through the search paths; the same failure rule.
Json readDataFile(const std::string& name, JsonShape shape);
std::shared_ptr<const Json> readDataTable(const std::string& name, JsonShape shape);
