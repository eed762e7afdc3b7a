// The prop methods that read the map segment a prop lies in or lands on: they live beside the
// segment so the actors never include the world (docs/architecture.md, include order).
#include "actors/BaseProp.h"
#include "world/MyTiledMap.h"

eng::Vec2 BaseProp::getCurrentPoint(const MyTiledMap* segment) const {
    const float originX = segment ? segment->getPositionX() : 0.0f;
    return eng::Vec2(originX + getPositionX(), getPositionY());
}

eng::Rect BaseProp::getRect(const MyTiledMap* segment) const {
    const eng::Vec2 p = getCurrentPoint(segment);
    const eng::Size& s = getContentSize();
    return eng::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

void BaseProp::luodi(const eng::Vec2& heroPoint) {
    showLandedFrame();
    // Only a prop still lying in its segment knows where it is; without one it stays put.
    MyTiledMap* segment = getParent() == homeSegment_ ? homeSegment_ : nullptr;
    const eng::Vec2 origin = segment ? segment->getPosition() : eng::Vec2();
    setPosition(heroPoint - origin);
    const float x = getPositionX();
    const Cell* landing = nullptr;
    if (segment) {
        for (const Cell* cell : segment->getCells()) {
            const float left = cell->getCellPoint().x;
            if (left < x && x < left + cell->getSize().width) {
                landing = cell;
                break;
            }
        }
    }
    setVisible(true);
    if (landing) {
        arcOnto(origin.y + landing->getCellPoint().y + landing->getSize().height, false);
    }
}

void BaseProp::luodi(const eng::Vec2& heroPoint, MyTiledMap* segment) {
    showLandedFrame();
    setPosition(getPosition() + heroPoint);
    const float x = getPositionX();
    const Cell* landing = nullptr;
    if (segment) {
        for (const Cell* cell : segment->getCells()) {
            const float left = segment->getPositionX() + cell->getCellPoint().x;
            if (left < x && x < left + cell->getSize().width) {
                landing = cell;
                break;
            }
        }
    }
    setVisible(true);
    if (landing) {
        arcOnto(segment->getPositionY() + landing->getCellPoint().y + landing->getSize().height, true);
    }
}
