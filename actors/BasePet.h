#pragma once
#include <string>

#include "engine/anim/Armature.h"
#include "engine/render/Sprite.h"

/// The companion that floats behind the hero (armature "chongwu"). It knows its kind, whether it
/// follows the hero and which event its skill posts; the run carries out the effects.
class BasePet final : public eng::Armature {
public:
    /// A pet of the armature `name`; autoreleased, nullptr if the armature is unknown.
    static BasePet* create(const std::string& name);

    /// Pet kind = pet id − 1, 0–13.
    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    /// Not owned; nothing in the game uses it.
    virtual eng::Sprite* getTxSp() const { return TxSp; }
    virtual void setTxSp(eng::Sprite* sprite) { TxSp = sprite; }
    /// Whether the run moves the pet behind the hero.
    virtual bool getGenSui() const { return GenSui; }
    virtual void setGenSui(bool on) { GenSui = on; }
    /// The kind's skill; nothing for a kind outside 0–13.
    virtual void jineng();

    /// Follows the hero again (the end of a coin fetch).
    void cwControl();

    // Skills by kind; each posts its event without an object, or does nothing.
    void feiji();
    void tanlangui();
    void siyechong();
    void bingbing();
    void zhuanzhuan();
    void sishen();
    void jinlaoban();
    void zhantouji();
    void fengzhongyun();
    void fengyan();
    void xunmengdie();
    void adai();
    /// Enlarges the hero on 3 draws in 10 (`lrand48`).
    void youhun();
    void zhenshizhiyan();

private:
    int Type = 0;
    eng::Sprite* TxSp = nullptr;  // not owned
    bool GenSui = true;
};
