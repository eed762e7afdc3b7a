#pragma once

class BasePet;

/// Builds pets of the armature "chongwu".
class PetFactory final {
public:
    /// A pet of kind `type` (pet id − 1) showing its kind's movement; 14 and any other value
    /// outside 0–13 show "wenzi" and have no skill. Autoreleased; nullptr if the armature is unknown.
    static BasePet* newBasePetInstance(int type);
    /// A pet of kind 0 showing one of the 14 movements, drawn with `lrand48`.
    static BasePet* newBasePetInstance();
};
