#pragma once

#include "tools/converter/ruleengine.h"

#include <string>

// The three functions a rule program calls by name. Each turns what the rules
// gathered since the previous call into one material, mesh or node, then
// empties the gathered store and the vertex table. A failure stops the run
// through ruleFailure.

// "material_gather", "mesh_assemble" or "push_node" (with depth).
void callBuiltin(RuleEngine& engine, const std::string& name, i32 depth);

// Ends a built-in call: empties the gathered store and the vertex table.
void finishCall(RuleEngine& engine);
// The value of the attribute gathered at path from the opening tag of the
// element its rule ran over, else nothing (an attribute of an element inside
// it is not the element's own).
std::string ownAttribute(const RuleEngine& engine, const char* path);
// The id a url of this document names ("#id", or "model.dae#id" by a path
// or "file:" url that leads to the document's own file), else nothing.
std::string localId(const RuleEngine& engine, const std::string& url);
// What a url that names nothing found names, for a warning: "another
// document" for a url into another file ("other.dae#id", "other.dae"), "the
// document itself" for one that names this document and no id in it
// ("model.dae"), "nothing" for an empty url, else "no <what> of the
// document".
std::string namedByUrl(const RuleEngine& engine, const std::string& url, const char* what);
// Whether the url gathered for an instance may name something: one that is
// found and empty names nothing, and is warned of with the node that holds
// the instance (unless node is empty), the element and its line, and what
// then becomes of it: "Warning: node N: <instance_geometry url=""> on line
// 12 names nothing; it was left out".
bool urlNamesSomething(const RuleEngine& engine, const GatheredAttribute* url,
                       const std::string& node, const char* then);

void materialGather(RuleEngine& engine);
void meshAssemble(RuleEngine& engine);
void pushNode(RuleEngine& engine, i32 depth);
