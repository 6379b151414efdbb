#include "TowerDiagram.h"

#include "ChartGeometry.h"
#include "core/NumberText.h"

namespace lobex {
namespace {

constexpr double towerRadius = 500;
constexpr double bracketReach = 140;
constexpr double legArmLength = 500;
constexpr double faceArmStart = 260;
constexpr double faceArmEnd = 800;
constexpr double octagonRadius = 300;
constexpr double crossbarHalf = 260;

void drawTriangle(SheetSurface& surface, SheetPoint centre, double firstCorner)
{
    const SheetPoint start = compassPoint(centre, firstCorner, towerRadius);
    surface.line(start, start);
    for (int j = 0; j <= 3; ++j)
        surface.lineTo(compassPoint(centre, firstCorner - 120.0 * j, towerRadius));
    surface.lineTo(start);
}

void drawAntennaSymbol(SheetSurface& surface, SheetPoint end, double direction)
{
    // Corners 300 from the arm's end with a flat side square to the arm; the
    // path runs over its first two sides twice.
    const SheetPoint start = compassPoint(end, direction - 22.5, octagonRadius);
    surface.line(start, start);
    for (int m = 0; m <= 10; ++m)
        surface.lineTo(compassPoint(end, direction - 22.5 - 45.0 * m, octagonRadius));
    surface.line(compassPoint(end, direction - 90, crossbarHalf), compassPoint(end, direction + 90, crossbarHalf));
}

} // namespace

void drawTowerShape(SheetSurface& surface, SheetPoint centre, const TowerMount& mount)
{
    SheetPoint armEnd;
    if (mount.face) {
        drawTriangle(surface, centre, mount.armAzimuth + 60);
        armEnd = compassPoint(centre, mount.armAzimuth, faceArmEnd);
        surface.line(compassPoint(centre, mount.armAzimuth, faceArmStart), armEnd);
    } else {
        const SheetPoint leg = compassPoint(centre, mount.legAzimuth, towerRadius);
        drawTriangle(surface, centre, mount.legAzimuth);
        if (mount.bracketAzimuth)
            surface.line(compassPoint(centre, *mount.bracketAzimuth, towerRadius),
                         compassPoint(leg, mount.armAzimuth, bracketReach));
        armEnd = compassPoint(leg, mount.armAzimuth, legArmLength);
        surface.line(leg, armEnd);
    }
    drawAntennaSymbol(surface, armEnd, mount.armAzimuth);
}

double adjustedBracketAzimuth(double azimuth)
{
    // Four tests in order, each on the result of the one before.
    if (azimuth == 120)
        azimuth -= 90;
    if (azimuth == 240)
        azimuth -= 90;
    if (azimuth == -120)
        azimuth += 270;
    if (azimuth == 240)
        azimuth += 270;
    return azimuth;
}

TowerMount screenTowerMount(const PatternHeader& header)
{
    TowerMount mount;
    mount.face = header.flags.mountKind == MountKind::face;
    if (mount.face) {
        mount.armAzimuth = leadingNumber(header.orientation());
        return mount;
    }
    mount.legAzimuth = leadingNumber(header.mountAzimuth());
    mount.armAzimuth = leadingNumber(header.legOrientation());
    if (header.flags.bracketNote != HeaderAnswer::no)
        mount.bracketAzimuth = adjustedBracketAzimuth(leadingNumber(header.bracketAngle()));
    return mount;
}

TowerMount printedTowerMount(const PatternHeader& header)
{
    TowerMount mount;
    const MountKind kind = header.flags.mountKind;
    mount.face = kind == MountKind::face;
    mount.armAzimuth = kind != MountKind::neither ? leadingNumber(header.orientation()) : 0;
    if (mount.face)
        return mount;
    mount.legAzimuth = leadingNumber(header.mountAzimuth());
    if (header.flags.bracketNote != HeaderAnswer::no)
        mount.bracketAzimuth = leadingNumber(header.bracketAngle());
    return mount;
}

void drawTowerDiagram(SheetSurface& surface, const PatternDocument& document)
{
    if (document.header.flags.mountNote != HeaderAnswer::yes)
        return;
    surface.setDrawWidth(2);
    drawTowerShape(surface, {7000, 6500}, screenTowerMount(document.header));
}

void printTowerDiagram(SheetSurface& surface, const PatternDocument& document)
{
    if (document.header.flags.mountNote != HeaderAnswer::yes)
        return;
    surface.setDrawWidth(11);
    drawTowerShape(surface, {6000, 6500}, printedTowerMount(document.header));
}

} // namespace lobex
