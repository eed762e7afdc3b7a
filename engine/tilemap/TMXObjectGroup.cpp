/*
 * Holds its own copy of a parsed object group and looks up objects and properties by name.
 */
#include "engine/tilemap/TMXObjectGroup.h"

namespace eng {

TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) { return createAutoreleased<TMXObjectGroup>(info); }

bool TMXObjectGroup::init(const TMXObjectGroupInfo& info) {
    name_ = info.name;
    objects_ = info.objects;
    properties_ = info.properties;
    return true;
}

// Scans in file order and returns a copy, so changing the result leaves the group untouched.
ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const ValueMap& object : objects_) {
        const auto it = object.find("name");
        // An object without a "name" key is passed over.
        if (it != object.end() && it->second.asString() == name) return object;
    }
    return {};
}

Value TMXObjectGroup::getProperty(const std::string& name) const {
    const auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

}  // namespace eng
