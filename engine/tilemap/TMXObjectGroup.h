#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace eng {

/// A named group of map objects. Each object is a ValueMap with "name", "type", "x", "y",
/// "width", "height" (origin at the map's bottom-left, (x, y) the object's bottom-left corner)
/// and every custom property of the object.
class TMXObjectGroup final : public Ref {
public:
    static TMXObjectGroup* create(const TMXObjectGroupInfo& info);

    const std::string& getGroupName() const { return name_; }
    const std::vector<ValueMap>& getObjects() const { return objects_; }
    /// The first object with that name, or an empty map.
    ValueMap getObject(const std::string& name) const;
    const ValueMap& getProperties() const { return properties_; }
    /// A group property, or an empty Value.
    Value getProperty(const std::string& name) const;

    bool init(const TMXObjectGroupInfo& info);

private:
    std::string name_;
    std::vector<ValueMap> objects_;
    ValueMap properties_;
};

}  // namespace eng
