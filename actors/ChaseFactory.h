#pragma once

class BaseChase;

/// Builds chasers by kind.
class ChaseFactory final {
public:
    /// A running chaser for 10001 (`BaseChase::TUFEI`); nullptr for any other value or when its
    /// armature is unknown. Autoreleased.
    static BaseChase* create(int type);
};
