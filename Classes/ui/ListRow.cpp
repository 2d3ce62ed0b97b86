// The set-up of a list row.
#include "ListRow.h"

#include "Director.h"

using namespace engine;

bool ListRow::initRow(int rowId, int rowIndex) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    id = rowId;
    index = rowIndex;
    fnc_SetLayout();
    return true;
}
