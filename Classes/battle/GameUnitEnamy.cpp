// One monster of the current stage: its row, the hit shake and the defeat with its gold.
#include "GameUnitEnamy.h"

#include "Action.h"
#include "Director.h"
#include "Log.h"
#include "MainScene.h"
#include "SelectDB.h"
#include "UtilClass.h"

#include <exception>

using namespace engine;

GameUnitEnamy* GameUnitEnamy::create(const std::string& monsterId) {
    auto* monster = new GameUnitEnamy();
    bool ok = false;
    try {
        ok = monster->init(monsterId);
    } catch (const std::exception& e) {
        log("GameUnitEnamy: monster %s cannot be read (%s)", monsterId.c_str(), e.what());
    }
    if (!ok) {
        monster->release();
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

GameUnitEnamy::~GameUnitEnamy() {
    UtilClass::fnc_purgeCaches(this, UtilClass::PurgeTextures::AllAfterChildren);
}

bool GameUnitEnamy::init(const std::string& monsterId) {
    m_monsterId = std::stoi(monsterId);
    monster_row row;
    row[0] = std::string("0");
    SelectDB::fnc_monster002(row, m_monsterId);
    if (std::stoi(row[0]) == 0) {
        log("GameUnitEnamy: no monster %d", m_monsterId);
        return false;
    }
    m_imageName = row[1];
    m_id = std::stoi(row[0]);
    m_maxhp = std::stoi(row[3]);
    m_hp = m_maxhp;
    m_atk = std::stoi(row[4]);
    m_def = std::stoi(row[5]);
    m_money = std::stoi(row[6]);
    m_homeX = std::stoi(row[7]);
    m_homeYFromTop = std::stoi(row[8]);
    m_state = GameUnitEnamyState::alive;

    if (!initWithFile("res/monster/" + m_imageName)) return false;
    m_radius = 0.5f * getContentSize().width;
    setPosition(homePosition());
    getAction();
    return true;
}

Vec2 GameUnitEnamy::homePosition() const {
    const float height = Director::getInstance()->getWinSize().height;
    return Vec2(static_cast<float>(m_homeX), height - static_cast<float>(m_homeYFromTop));
}

void GameUnitEnamy::getAction() { m_state = GameUnitEnamyState::alive; }

void GameUnitEnamy::getActionDamage(int damage) {
    m_hp -= damage;
    if (m_hp < 1) {
        m_hp = 0;
        getActionDead();
        return;
    }
    // A hit during a shake only lowers the HP.
    if (m_shaking != 0) return;
    m_shaking = 1;
    const Vec2 home = homePosition();
    runAction(Sequence::create(MoveTo::create(0.1f, Vec2(home.x, home.y + 10.f)), MoveTo::create(0.1f, home),
                               MoveTo::create(0.1f, Vec2(home.x, home.y + 20.f)), MoveTo::create(0.1f, home),
                               CallFunc::create([this] { fnc_stopAnime(); })));
    runAction(TintTo::create(0.1f, 200, 0, 50));
}

void GameUnitEnamy::fnc_stopAnime() {
    stopAllActions();
    m_shaking = 0;
    setPosition(homePosition());
    setColor(Color3B(255, 255, 255));
}

void GameUnitEnamy::getActionDead() {
    m_state = GameUnitEnamyState::dead;
    // A shake in progress stops where it is, tint included.
    stopAllActions();
    UtilClass::fnc_gold(m_money, 1);
    if (auto* screen = static_cast<MainScene*>(UtilClass::CurrentScreenLayer("MainScene"))) {
        screen->fnc_ResetMoney();
    }
    runAction(Sequence::create(FadeOut::create(0.4f), RemoveSelf::create()));
}

int GameUnitEnamy::getPos_X() {
    return static_cast<int>(static_cast<float>(static_cast<int>(getPositionX())) - m_radius);
}
