// The set-up of a list row.
#include "ListRow.h"

#include "Director.h"

using namespace engine;

bool ListRow::initRow(int id, int index) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    m_id = id;
    m_index = index;
    fnc_SetLayout();
    return true;
}
