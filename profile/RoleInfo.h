#pragma once

/// The playable role's level and the four attributes that level changes raise. Plain value
/// record, copied freely.
class RoleInfo final {
public:
    /// Defaults: level 1, citie 2.2, cnl 5, jbbj 5, chongci 2.2. Also resets the process-wide
    /// current-role index to 0.
    RoleInfo();

    int getCurrentLevl() const { return currentLevl; }
    /// Stores the new level and raises one attribute chosen by the OLD level modulo 4
    /// (1: citie +0.2, 2: cnl +5, 3: jbbj +5, 0: chongci +0.2; negative: none).
    void setCurrentLevl(int level);

    float getCitie() const { return citie; }
    void setCitie(float value) { citie = value; }
    int getCnl() const { return cnl; }
    void setCnl(int value) { cnl = value; }
    int getJbbj() const { return jbbj; }
    void setJbbj(int value) { jbbj = value; }
    float getChongci() const { return chongci; }
    void setChongci(float value) { chongci = value; }

    /// Index of the playable role in the profile's role list (always 0 in this game).
    static int getCurrentRole() { return currentRole; }
    static void setCurrentRole(int index) { currentRole = index; }

    /// Coin bonus in percent: level / 2 above level 1, else 0.
    int getMoneyAdd() const;
    /// Score bonus in percent: level / 2 + 1 above level 1, else 0.
    int getDeFenAdd() const;

private:
    inline static int currentRole = 0;

    int currentLevl = 1;
    float citie = 2.2f;
    int cnl = 5;
    int jbbj = 5;
    float chongci = 2.2f;
};
