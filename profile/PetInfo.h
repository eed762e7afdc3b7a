#pragma once
#include <string>

/// One of the fourteen pets: id, level (0 = not owned, 1 = owned, 10 = full), in-use marker,
/// and the names, grade and skill value from the fixed pet table. Plain value record.
class PetInfo final {
public:
    /// Number of pets; ids run 1..kPetCount.
    static constexpr int kPetCount = 14;

    /// Id starts at 0; set it right after with setPetID.
    PetInfo(std::string name, std::string jiNengName, int levl, bool lock);

    void setPetID(int id) { petID = id; }
    int getPetId() const { return petID; }
    void setLevl(const int& value) { levl = value; }
    int getLevl() const { return levl; }
    void setLock(const bool& value) { lock = value; }
    bool isLock() const { return lock; }
    void setName(const std::string& value) { name = value; }
    void setJiNengName(const std::string& value) { jiNengName = value; }

    /// The text table's name for this id (stored, then copied out); the stored text for an unknown id.
    std::string getName();
    /// The text table's skill name for this id; the stored text for an unknown id.
    std::string getJiNengName();
    /// The grade badge image ("s.png" ... "c.png"); the stored one for an unknown id.
    std::string getpetGrade();
    /// Grade rank 4 (S) .. 1 (C); the stored rank for an unknown id.
    int getXYD();
    /// Skill value base + (level - 1) * step, in seconds of cooldown or percent of chance;
    /// stored and returned. An unknown id returns the stored value.
    float getCTime();
    /// The skill value as display text: the text table's cooldown (one decimal) or, for the
    /// chance pets, its chance (whole percent) with the value put in.
    std::string getJNDesc();
    /// True for the pets whose skill value is a chance in percent (it grows with the level).
    bool isChanceSkill() const;

    /// Id of the pet last chosen on the pet screen; the run reads the companion's cooldown by it.
    static void setSelectPet(int id) { select_pet = id; }
    static int getSelectPet() { return select_pet; }
    inline static int select_pet = 1;

private:
    bool hasKnownId() const { return petID >= 1 && petID <= kPetCount; }

    std::string name;
    std::string jiNengName;
    std::string petGrade;
    int levl;
    float cTime = 0.0f;
    bool lock;
    int petID = 0;
    int xyd = 0;
};
