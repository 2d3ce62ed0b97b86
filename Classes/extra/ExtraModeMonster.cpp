// The monster of one extra-battle round: its row, the hit shake and the fade-out.
#include "ExtraModeMonster.h"

#include "Action.h"
#include "Director.h"
#include "Log.h"
#include "SelectDB.h"
#include "UtilClass.h"

#include <exception>

using namespace engine;

ExtraModeMonster* ExtraModeMonster::create(int mode, int round) {
    auto* monster = new ExtraModeMonster();
    bool ok = false;
    try {
        ok = monster->init(mode, round);
    } catch (const std::exception& e) {
        log("ExtraModeMonster: course %d round %d cannot be read (%s)", mode, round, e.what());
    }
    if (!ok) {
        monster->release();
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

ExtraModeMonster::~ExtraModeMonster() {
    removeAllChildren(true);
    UtilClass::fnc_purgeCaches(nullptr, UtilClass::PurgeTextures::AllAfterChildren);
}

bool ExtraModeMonster::init(int mode, int round) {
    extramonster_row row;
    row[0] = std::string("0");
    SelectDB::fnc_extramonster001(row, mode, round);
    if (std::stoi(row[0]) == 0) {
        log("ExtraModeMonster: no monster for course %d round %d", mode, round);
        return false;
    }
    fileName = row[2];
    m_id = std::stoi(row[0]);
    m_maxhp = std::stoi(row[4]);
    m_hp = m_maxhp;
    m_atk = std::stoi(row[5]);
    m_def = std::stoi(row[6]);
    m_money = std::stoi(row[7]);
    m_soul = std::stoi(row[8]);
    posX = std::stoi(row[9]);
    posY = std::stoi(row[10]);
    m_endflg = std::stoi(row[11]);
    m_state = ExtraModeMonsterState::alive;

    if (!initWithFile("res/monster/" + fileName)) return false;
    m_radius = 0.5f * getContentSize().width;
    setPosition(homePosition());
    getAction();
    return true;
}

Vec2 ExtraModeMonster::homePosition() const {
    const float height = Director::getInstance()->getWinSize().height;
    return Vec2(static_cast<float>(posX), height - static_cast<float>(posY));
}

void ExtraModeMonster::getAction() {
    setOpacity(0);
    runAction(FadeIn::create(0.7f));
    m_state = ExtraModeMonsterState::alive;
}

void ExtraModeMonster::getActionDamage(int damage) {
    m_hp -= damage;
    if (m_hp < 1) {
        m_hp = 0;
        getActionDead();
        return;
    }
    // A hit during a shake only lowers the HP.
    if (shaking == 1) return;
    shaking = 1;
    const Vec2 home = homePosition();
    runAction(Sequence::create(MoveTo::create(0.1f, Vec2(home.x, home.y + 10.f)), MoveTo::create(0.1f, home),
                               MoveTo::create(0.1f, Vec2(home.x, home.y + 20.f)), MoveTo::create(0.1f, home),
                               CallFunc::create([this] { fnc_stopAnime(); })));
    runAction(TintTo::create(0.1f, 200, 0, 50));
}

void ExtraModeMonster::fnc_stopAnime() {
    stopAllActions();
    shaking = 0;
    setPosition(homePosition());
    setColor(Color3B(255, 255, 255));
}

void ExtraModeMonster::getActionDead() {
    m_state = ExtraModeMonsterState::dead;
    // A shake in progress stops where it is, tint included.
    stopAllActions();
    runAction(FadeOut::create(0.4f));
}

int ExtraModeMonster::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) - m_radius);
}
