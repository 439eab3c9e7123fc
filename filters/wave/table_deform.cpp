/*
 * Lists the deformation filters, each entry pairing a display name with the function that runs it,
 * and FilterTableDeform hands the constant array out as a span in this order. Every shape name is
 * followed by a direction in brackets. Most directions appear twice, with the high-quality entry
 * listed just before its plain one. The two Ellipse entries have no high-quality partner.
 */
#include "filters/filter_table.h"
#include "filters/wave/deform.h"

namespace kavrin {
namespace {

// 52 entries. Being constexpr, the array is filled at compile time and needs no start-up code.
constexpr FilterEntry kTable[] = {
    {"I字 (横方向 高品質)", FilterILetterHorzHQ},
    {"I字 (横方向)", FilterILetterHorz},
    {"I字 (縦方向 高品質)", FilterILetterVertHQ},
    {"I字 (縦方向)", FilterILetterVert},
    {"X字 (横方向 高品質)", FilterXLetterHorzHQ},
    {"X字 (横方向)", FilterXLetterHorz},
    {"X字 (縦方向 高品質)", FilterXLetterVertHQ},
    {"X字 (縦方向)", FilterXLetterVert},
    {"Y字 (右向き 高品質)", FilterYLetterRightHQ},
    {"Y字 (右向き)", FilterYLetterRight},
    {"Y字 (下向き 高品質)", FilterYLetterDownHQ},
    {"Y字 (下向き)", FilterYLetterDown},
    {"Y字 (左向き 高品質)", FilterYLetterLeftHQ},
    {"Y字 (左向き)", FilterYLetterLeft},
    {"Y字 (上向き 高品質)", FilterYLetterUpHQ},
    {"Y字 (上向き)", FilterYLetterUp},
    {"ひし形 (横方向 高品質)", FilterDiamondHorzHQ},
    {"ひし形 (横方向)", FilterDiamondHorz},
    {"ひし形 (縦方向 高品質)", FilterDiamondVertHQ},
    {"ひし形 (縦方向)", FilterDiamondVert},
    {"円 (横方向 高品質)", FilterCircleHorzHQ},
    {"円 (横方向)", FilterCircleHorz},
    {"円 (縦方向 高品質)", FilterCircleVertHQ},
    {"円 (縦方向)", FilterCircleVert},
    {"円筒 (まくら型 高品質)", FilterCylinderPillowHQ},
    {"円筒 (まくら型)", FilterCylinderPillow},
    {"円筒 (横方向 高品質)", FilterCylinderHorzHQ},
    {"円筒 (横方向)", FilterCylinderHorz},
    {"円筒 (縦方向 高品質)", FilterCylinderVertHQ},
    {"円筒 (縦方向)", FilterCylinderVert},
    {"三角形 (右向き 高品質)", FilterTriangleRightHQ},
    {"三角形 (右向き)", FilterTriangleRight},
    {"三角形 (下向き 高品質)", FilterTriangleDownHQ},
    {"三角形 (下向き)", FilterTriangleDown},
    {"三角形 (左向き 高品質)", FilterTriangleLeftHQ},
    {"三角形 (左向き)", FilterTriangleLeft},
    {"三角形 (上向き 高品質)", FilterTriangleUpHQ},
    {"三角形 (上向き)", FilterTriangleUp},
    {"楕円 (横方向)", FilterEllipseHorz},
    {"楕円 (縦方向)", FilterEllipseVert},
    {"台形 (右向き 高品質)", FilterTrapezoidRightHQ},
    {"台形 (右向き)", FilterTrapezoidRight},
    {"台形 (下向き 高品質)", FilterTrapezoidDownHQ},
    {"台形 (下向き)", FilterTrapezoidDown},
    {"台形 (左向き 高品質)", FilterTrapezoidLeftHQ},
    {"台形 (左向き)", FilterTrapezoidLeft},
    {"台形 (上向き 高品質)", FilterTrapezoidUpHQ},
    {"台形 (上向き)", FilterTrapezoidUp},
    {"六角形 (横方向 高品質)", FilterHexagonHorzHQ},
    {"六角形 (横方向)", FilterHexagonHorz},
    {"六角形 (縦方向 高品質)", FilterHexagonVertHQ},
    {"六角形 (縦方向)", FilterHexagonVert},
};

}  // namespace

// The span views the array itself, which has static storage, so it stays valid for the whole run
// and no entry is copied.
std::span<const FilterEntry> FilterTableDeform() { return kTable; }

}  // namespace kavrin
