/*
 * Lays out, draws and hit-tests a tree of UI objects through a flat depth-first copy of it.
 * UpdateLayout starts a round, fits sizes from the leaves up and lays out from the root down; Draw
 * and Raycast then walk the copy, reusing a node's world matrix and box while their inputs are
 * unchanged. A node's copy is compared with the live object before use. On a mismatch that subtree
 * is handled live, stale is set, and the next Ready rebuilds the copy. One Draw after a clean
 * layout may skip comparisons already made.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// An empty optional means no clipping, so disjoint boxes must give a box of zero size instead.
// Clip 0 to 100 and r 150 to 200 give x0 = 150 and x1 = 100, and the width is held at 0.
std::optional<engine::Rect> Intersect(const std::optional<engine::Rect>& clip, const engine::Rect& r) {
    if (!clip) return r;
    const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
    const float x1 = std::min(clip->x + clip->width, r.x + r.width);
    const float y1 = std::min(clip->y + clip->height, r.y + r.height);
    return engine::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What a canvas group says to everything below it.
void ApplyGroup(const CanvasGroup& g, UIWalkState& state) {
    // With 0.5 inherited and 0.5 here the alpha becomes 0.25, or 0.5 when the group ignores its
    // parents. The clip is left alone either way, so masks above still cut an ignoring group.
    if (g.ignoreParentGroups) {
        state.alpha = g.alpha;
        state.interactable = g.interactable;
        state.blocksRaycasts = g.blocksRaycasts;
    } else {
        state.alpha *= g.alpha;
        state.interactable = state.interactable && g.interactable;
        state.blocksRaycasts = state.blocksRaycasts && g.blocksRaycasts;
    }
}

// The walks as they run over a tree that changed since the canvas last copied it.
void WalkFrom(SceneObject& object, UIWalkState state, const Canvas::Visitor& visit) {
    // The state is a copy, so what one child's groups and masks add does not reach its siblings.
    // The matrix and box pointers come in as an ancestor's and must not be taken for this
    // object's.
    state.world = nullptr;
    state.rect = nullptr;
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsEnabled()) continue;
        if (const auto* g = dynamic_cast<const CanvasGroup*>(component.get())) {
            ApplyGroup(*g, state);
        } else if (const auto* mask = dynamic_cast<const RectMask2D*>(component.get())) {
            state.clip = Intersect(state.clip, mask->ScreenRect());
        }
    }
    // Groups and masks are applied first, so they also act on graphics of their own object.
    if (!visit(object, state)) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) WalkFrom(*object.Child(i), state, visit);
}

void FitSizesLive(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) FitSizesLive(*object.Child(i));
    for (ContentSizeFitter* f : object.GetComponents<ContentSizeFitter>()) f->OnCanvasLayout();
}

void LayOutLive(SceneObject& object);

void LayOutChildrenLive(SceneObject& object) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = *object.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (RectTransform* box = child.GetRectTransform()) box->ApplyLayout();
        LayOutLive(child);
    }
}

void LayOutLive(SceneObject& object) {
    // Indexed with the size read each time, since a layout step may add components and leave an
    // iterator dangling. Fitters are left to the fitting pass.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        auto* ui = dynamic_cast<UIComponent*>(object.Components()[i].get());
        if (ui != nullptr && dynamic_cast<ContentSizeFitter*>(ui) == nullptr) ui->OnCanvasLayout();
    }
    LayOutChildrenLive(object);
}

}  // namespace

// Climbs to the top and keeps the last enabled canvas met, so nested canvases yield the outermost
// one; null when there is none.
Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->IsEnabled()) root = c;
    }
    return root;
}

bool Canvas::IsRoot() const { return RootOf(Owner()) == this; }

// Reads back the factor UpdateLayout wrote as the local scale; zero or less counts as 1.
float Canvas::ScaleFactor() const {
    const SceneObject& o = Owner();
    return o.GetTransform().LocalScale().x > 0.0f ? o.GetTransform().LocalScale().x : 1.0f;
}

Vector2 Canvas::SizeFor(int screenWidth, int screenHeight) const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float k = scaler != nullptr && scaler->IsEnabled() ? scaler->FactorFor(screenWidth, screenHeight) : 1.0f;
    return {static_cast<float>(screenWidth) / k, static_cast<float>(screenHeight) / k};
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
    SceneObject& o = Owner();
    RectTransform& box = o.GetRectTransform() != nullptr ? *o.GetRectTransform() : o.AddRectTransform();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float k = scaler != nullptr && scaler->IsEnabled() ? scaler->FactorFor(screenWidth, screenHeight) : 1.0f;
    // The box is the screen divided by k and the transform multiplies by k, so together they cover
    // the screen: 960 by 540 at scale 2, centred on (960, 540), fills 1920 by 1080. The depth is
    // kept.
    box.anchorMin = box.anchorMax = box.pivot = {0.5f, 0.5f};
    box.anchoredPosition = {};
    box.sizeDelta = {static_cast<float>(screenWidth) / k, static_cast<float>(screenHeight) / k};
    Transform& t = o.GetTransform();
    t.SetLocalRotation(0.0f);
    t.SetLocalScale({k, k, 1.0f});
    t.SetPosition({screenWidth * 0.5f, screenHeight * 0.5f, t.Position().z});
    Ready();
    // A new round voids the checks stored in the nodes, so they are compared afresh before the
    // passes below rely on them.
    ++round;
    if (!layoutFromBoxesAlone) {
        // A widget here reads more than the compared inputs, so equal inputs would not prove a
        // layout needless.
        layoutIdle = false;
        FitSizes();
        LayOut();
        trusted = !stale;
        return;
    }
    // Idle: the last layout found the boxes as it left them. Then, when nothing the layout reads has
    // changed since, it would change nothing again.
    if (layoutIdle && ReadLayoutInputs(InputMode::CHECK) && inputsSame) {
        // The check compared the active nodes with the live tree and marked them for this round,
        // so Draw can rely on the copy although no layout ran.
        trusted = true;
        return;
    }
    const bool intact = ReadLayoutInputs(InputMode::BEFORE);
    FitSizes();
    LayOut();
    // Idle needs a fixed point. A layout that moved a box leaves BEFORE and AFTER different, so
    // the next call lays out once more and finds them equal; the call after that can be skipped.
    layoutIdle = intact && !stale && ReadLayoutInputs(InputMode::AFTER) && inputsSame;
    trusted = !stale;
}

namespace {

// The widgets whose layout step depends on nothing but the boxes, the active flags and their own settings
// (a button or a list binds its parts once, on the first layout after the tree was copied).
bool LaysOutFromBoxes(const UIComponent& c) {
    // Exact types, not dynamic_cast: a derived widget may override its layout step, so it is not
    // accepted and switches the idle shortcut off for the whole canvas.
    const std::type_info& t = typeid(c);
    return t == typeid(Image) || t == typeid(RawImage) || t == typeid(Text) || t == typeid(Button) ||
           t == typeid(ScrollRect) || t == typeid(CanvasGroup) || t == typeid(RectMask2D) || t == typeid(Shadow) ||
           t == typeid(Outline) || t == typeid(CanvasScaler) || t == typeid(HorizontalLayoutGroup) ||
           t == typeid(VerticalLayoutGroup) || t == typeid(GridLayoutGroup) || t == typeid(ContentSizeFitter);
}

}  // namespace

// Pointer and type must both agree, because a new component can sit at the address of a freed one.
// A changed order counts as a mismatch too.
inline bool Canvas::ComponentsMatch(const Node& node) const {
    const auto& live = node.object->Components();
    if (live.size() != static_cast<std::size_t>(node.numComponents)) return false;
    const Seen* copy = components.data() + node.firstComponent;
    for (int i = 0; i < node.numComponents; ++i) {
        const Component* c = live[i].get();
        if (c != copy[i].component || &typeid(*c) != copy[i].type) return false;
    }
    return true;
}

// The copied child pointers are compared but not followed here. As walks check a parent before its
// children, a destroyed child is noticed before its node's object is dereferenced.
inline bool Canvas::ChildrenMatch(const Node& node) const {
    const SceneObject& o = *node.object;
    if (o.ChildCount() != static_cast<std::size_t>(node.numChildren)) return false;
    const SceneObject* const* copy = children.data() + node.firstChild;
    for (int i = 0; i < node.numChildren; ++i) {
        if (o.Child(i) != copy[i]) return false;
    }
    return true;
}

inline bool Canvas::Matches(const Node& node) const { return ComponentsMatch(node) && ChildrenMatch(node); }

// With trust, a check passed earlier in the same round stands; without it the comparison runs
// again. A failure leaves no mark.
inline bool Canvas::Checked(const Node& node, bool trust) const {
    if (trust && node.checked == round) return true;
    if (!Matches(node)) return false;
    node.checked = round;
    return true;
}

// Slot 0 holds what was read before a layout and slot 1 what was read after it. BEFORE fills 0,
// AFTER fills 1 and compares with 0, CHECK compares the present with 1 and stores no inputs. The
// result is false only when the copy no longer matches the tree; differing values are reported
// through inputsSame.
bool Canvas::ReadLayoutInputs(InputMode mode) const {
    for (auto& set : nodeInputs) set.resize(nodes.size());
    for (auto& set : partInputs) set.resize(parts.size());
    std::vector<NodeInputs>& nodesOut = nodeInputs[mode == InputMode::BEFORE ? 0 : 1];
    std::vector<PartInputs>& partsOut = partInputs[mode == InputMode::BEFORE ? 0 : 1];
    const std::vector<NodeInputs>& nodesRef = nodeInputs[mode == InputMode::CHECK ? 1 : 0];
    const std::vector<PartInputs>& partsRef = partInputs[mode == InputMode::CHECK ? 1 : 0];
    inputsSame = true;
    const int count = static_cast<int>(nodes.size());
    int i = 0;
    while (i < count) {
        const Node& node = nodes[i];
        const SceneObject& o = *node.object;
        NodeInputs in;
        // An active object reads 6, one that is on under an inactive parent 4, so switching either
        // shows up as a change.
        in.flags = (o.ActiveSelf() ? 4u : 0u) | (o.ActiveInHierarchy() ? 2u : 0u) | (o.IsBeingDestroyed() ? 1u : 0u);
        const bool walkOn = o.ActiveInHierarchy();
        if (walkOn) {
            if (!Checked(node, false)) {
                stale = true;
                return false;
            }
            if (const RectTransform* box = o.GetRectTransform()) {
                in.hasBox = 1;
                in.anchorMin = box->anchorMin;
                in.anchorMax = box->anchorMax;
                in.anchoredPosition = box->anchoredPosition;
                in.sizeDelta = box->sizeDelta;
                in.pivot = box->pivot;
            }
            in.localPosition = o.GetTransform().LocalPosition();
        }
        // Bytes are compared, not values: a NaN with the same bits counts as unchanged, 0.0
        // against -0.0 as a change.
        if (std::memcmp(&in, &nodesRef[i], sizeof in) != 0) {
            inputsSame = false;
            // One difference is enough to lay out again.
            if (mode == InputMode::CHECK) return true;
        }
        if (mode != InputMode::CHECK) nodesOut[i] = in;
        if (!walkOn) {
            // An inactive object is compared by its flags alone; end, the index just past its last
            // descendant, skips its subtree.
            i = node.end;
            continue;
        }
        for (int k = 0; k < node.numParts; ++k) {
            const int at = node.firstPart + k;
            const Part& part = parts[at];
            PartInputs pin;
            pin.enabled = part.component->IsEnabled() ? 1u : 0u;
            // The casts below rest on the layout kind that Rebuild took from dynamic_cast; the
            // node check above has shown that the components are still those.
            if (part.layout == Part::LINE_LAYOUT || part.layout == Part::GRID_LAYOUT) {
                const auto* g = static_cast<const LayoutGroup*>(part.component);
                pin.padding[0] = g->padding.left;
                pin.padding[1] = g->padding.right;
                pin.padding[2] = g->padding.top;
                pin.padding[3] = g->padding.bottom;
                pin.alignment = static_cast<std::uint32_t>(g->childAlignment);
            }
            if (part.layout == Part::LINE_LAYOUT) {
                const auto* g = static_cast<const HorizontalOrVerticalLayoutGroup*>(part.component);
                // Line groups have one spacing, kept in x. The bits in flags differ in meaning
                // between layout kinds, which cannot clash because a part keeps its kind until the
                // next Rebuild.
                pin.spacing = {g->spacing, 0.0f};
                pin.flags = (g->childControlWidth ? 1u : 0u) | (g->childControlHeight ? 2u : 0u) |
                            (g->childForceExpandWidth ? 4u : 0u) | (g->childForceExpandHeight ? 8u : 0u);
            } else if (part.layout == Part::GRID_LAYOUT) {
                const auto* g = static_cast<const GridLayoutGroup*>(part.component);
                pin.cellSize = g->cellSize;
                pin.spacing = g->spacing;
                pin.flags = static_cast<std::uint32_t>(g->constraint);
                pin.count = g->constraintCount;
            } else if (part.layout == Part::FIT_LAYOUT) {
                const auto* f = static_cast<const ContentSizeFitter*>(part.component);
                pin.flags = (f->fitWidth ? 1u : 0u) | (f->fitHeight ? 2u : 0u);
            }
            if (std::memcmp(&pin, &partsRef[at], sizeof pin) != 0) {
                inputsSame = false;
                if (mode == InputMode::CHECK) return true;
            }
            if (mode != InputMode::CHECK) partsOut[at] = pin;
        }
        ++i;
    }
    return true;
}

void Canvas::Rebuild() const {
    // Assumed until a component found below disproves it. The idle mark goes because the saved
    // inputs belong to the old indexes.
    layoutFromBoxesAlone = true;
    layoutIdle = false;
    nodes.clear();
    components.clear();
    children.clear();
    parts.clear();
    // Depth first, parents before children, children in order: the order of every walk.
    auto add = [&](auto& self, SceneObject& object, int parent) -> void {
        // A root with children A and B, where A has a child A1, becomes root 0, A 1, A1 2, B 3. A
        // ends at 3 and the root at 4, so j = nodes[j].end steps from one sibling to the next.
        // Links are indexes, as the vectors may move their elements when they grow.
        const int index = static_cast<int>(nodes.size());
        Node node;
        node.object = &object;
        node.parent = parent;
        node.firstComponent = static_cast<int>(components.size());
        node.firstPart = static_cast<int>(parts.size());
        bool hasGroup = false;
        for (const auto& c : object.Components()) {
            components.push_back({c.get(), &typeid(*c)});
            auto* ui = dynamic_cast<UIComponent*>(c.get());
            if (ui == nullptr) continue;
            Part part;
            part.component = ui;
            if (dynamic_cast<CanvasGroup*>(ui) != nullptr) {
                part.kind = Part::GROUP;
            } else if (dynamic_cast<RectMask2D*>(ui) != nullptr) {
                part.kind = Part::MASK;
            } else if (dynamic_cast<Graphic*>(ui) != nullptr) {
                part.kind = Part::GRAPHIC;
                node.hasGraphic = true;
            } else if (dynamic_cast<Shadow*>(ui) != nullptr) {
                part.kind = Part::SHADOW;
            } else if (dynamic_cast<ContentSizeFitter*>(ui) != nullptr) {
                part.kind = Part::FITTER;
                part.layout = Part::FIT_LAYOUT;
                node.hasFitter = true;
            }
            if (dynamic_cast<HorizontalOrVerticalLayoutGroup*>(ui) != nullptr) {
                part.layout = Part::LINE_LAYOUT;
                hasGroup = true;
            } else if (dynamic_cast<GridLayoutGroup*>(ui) != nullptr) {
                part.layout = Part::GRID_LAYOUT;
                hasGroup = true;
            }
            if (!LaysOutFromBoxes(*ui)) layoutFromBoxesAlone = false;
            parts.push_back(part);
        }
        // A fitter without a group sizes its box to a text, which depends on more than boxes.
        if (node.hasFitter && !hasGroup) layoutFromBoxesAlone = false;
        node.numComponents = static_cast<int>(components.size()) - node.firstComponent;
        node.numParts = static_cast<int>(parts.size()) - node.firstPart;
        node.firstChild = static_cast<int>(children.size());
        node.numChildren = static_cast<int>(object.ChildCount());
        // All children are listed before any is entered, because the recursion appends
        // grandchildren to the same vector and would split the range.
        for (std::size_t i = 0; i < object.ChildCount(); ++i) children.push_back(object.Child(i));
        nodes.push_back(node);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) self(self, *object.Child(i), index);
        // Written through the index: the node was copied into the vector, and the recursion may
        // have moved it.
        nodes[index].end = static_cast<int>(nodes.size());
    };
    add(add, Owner(), -1);
    // The old entries belong to other indexes, so nothing may be reused from them.
    placed.assign(nodes.size(), Placed{});
    stale = false;
}

// Also builds on first use. A rebuild replaces nodes and placed, so it must not happen inside a
// walk that holds references to them.
void Canvas::Ready() const {
    if (stale || nodes.empty() || nodes[0].object != &Owner()) Rebuild();
}

// Children first, then the object's own fitters, so a list's size follows its rows in the same pass.
void Canvas::FitSizes() {
    auto fit = [&](auto& self, int i) -> void {
        const Node& node = nodes[i];
        SceneObject& o = *node.object;
        if (!o.ActiveInHierarchy()) return;
        if (!Checked(node, true)) {
            stale = true;
            // The subtree is fitted from the live objects, so the change takes effect in this pass
            // and not a frame later.
            FitSizesLive(o);
            return;
        }
        for (int j = i + 1; j < node.end; j = nodes[j].end) self(self, j);
        if (!node.hasFitter) return;
        for (int k = 0; k < node.numParts; ++k) {
            const Part& part = parts[node.firstPart + k];
            if (part.kind == Part::FITTER) static_cast<ContentSizeFitter*>(part.component)->OnCanvasLayout();
        }
    };
    fit(fit, 0);
}

// Then parents before children: each object's widgets and layout group set up its children's boxes, and
// every child is placed from its box before its own children are.
void Canvas::LayOut() {
    // The box an object's children are placed in is its own, once its widgets have set it up: worked out
    // from its parent's on the way down rather than by every child through all the parents.
    auto layOut = [&](auto& self, int i, const engine::Rect* parentBox) -> void {
        const Node& node = nodes[i];
        SceneObject& o = *node.object;
        // A node the fitting pass of this round checked is as it was: nothing but layout ran since. One it
        // did not reach (inactive then) is checked now, components before they run, children after.
        const bool seen = node.checked == round;
        if (!seen && !ComponentsMatch(node)) {
            stale = true;
            LayOutLive(o);
            return;
        }
        for (int k = 0; k < node.numParts; ++k) {
            const Part& part = parts[node.firstPart + k];
            if (part.kind == Part::FITTER) continue;
            if (parentBox != nullptr) {
                part.component->OnCanvasLayoutIn(*parentBox);
            } else {
                part.component->OnCanvasLayout();
            }
        }
        // Left until the parts have run, as their step may add or remove children; just the
        // children remain to be laid out live.
        if (!seen && !ChildrenMatch(node)) {
            stale = true;
            LayOutChildrenLive(o);
            return;
        }
        // Read after the parts have run, since they may resize this box. Without a box the
        // children get a zero one.
        const RectTransform* box = o.GetRectTransform();
        const engine::Rect own = box == nullptr ? engine::Rect{}
                                 : parentBox != nullptr ? box->LocalRectIn(*parentBox)
                                                        : box->LocalRect();
        for (int j = i + 1; j < node.end; j = nodes[j].end) {
            SceneObject& child = *nodes[j].object;
            if (!child.ActiveInHierarchy()) continue;
            if (RectTransform* childBox = child.GetRectTransform()) childBox->ApplyLayoutIn(own);
            self(self, j, &own);
        }
    };
    layOut(layOut, 0, nullptr);
}

namespace {

// Equal bits mean that a result can be kept. A plain == would report a NaN as changed on every
// walk.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// The world matrix and the box from the parent's: the same products the object would work out through its
// parents, and not worked out again while neither they nor the parent's changed.
void Canvas::Place(const Node& node, int index) const {
    // The parent's entry must already be current for this walk, which the depth-first order
    // ensures. Versions spread a change downwards: when a parent goes from 4 to 5, a child that
    // remembers 4 recomputes and raises its own, and so on below.
    Placed& p = placed[index];
    const SceneObject& o = *node.object;
    const Transform& t = o.GetTransform();
    const RectTransform* box = o.GetRectTransform();
    if (node.parent < 0) {
        // Parents above the canvas are not in the copy, so the root works its matrix out in full
        // and compares the result.
        const Matrix4x4 world = t.LocalToWorld();
        if (!p.known || !SameBits(world, p.world)) {
            p.world = world;
            ++p.worldVersion;
        }
        if (box != nullptr) {
            const engine::Rect rect = box->LocalRect();
            if (!p.known || !p.hasRect || !SameBits(rect, p.rect)) {
                p.rect = rect;
                ++p.rectVersion;
            }
        }
    } else {
        const Placed& up = placed[node.parent];
        const Vector3 position = t.LocalPosition(), scale = t.LocalScale();
        const float rotation = t.LocalRotation();
        if (!p.known || p.parentWorldVersion != up.worldVersion || !SameBits(position, p.position) ||
            !SameBits(rotation, p.rotation) || !SameBits(scale, p.scale)) {
            p.world = up.world * t.LocalMatrix();
            p.parentWorldVersion = up.worldVersion;
            p.position = position;
            p.rotation = rotation;
            p.scale = scale;
            ++p.worldVersion;
        }
        if (box != nullptr) {
            if (!p.known || !p.hasRect || p.parentRectVersion != up.rectVersion ||
                !SameBits(box->anchorMin, p.anchorMin) || !SameBits(box->anchorMax, p.anchorMax) ||
                !SameBits(box->sizeDelta, p.sizeDelta) || !SameBits(box->pivot, p.pivot)) {
                p.rect = box->LocalRectIn(up.hasRect ? up.rect : engine::Rect{});
                p.parentRectVersion = up.rectVersion;
                p.anchorMin = box->anchorMin;
                p.anchorMax = box->anchorMax;
                p.sizeDelta = box->sizeDelta;
                p.pivot = box->pivot;
                ++p.rectVersion;
            }
        }
    }
    // Losing its box gives the children a zero box to work in.
    if (box == nullptr && p.hasRect) ++p.rectVersion;
    p.hasRect = box != nullptr;
    p.known = true;
}

template <typename Visit>
void Canvas::WalkCached(const UIWalkState& start, Visit&& visit, bool trust) const {
    Ready();
    const int count = static_cast<int>(nodes.size());
    int i = 0;
    while (i < count) {
        const Node& node = nodes[i];
        SceneObject& o = *node.object;
        // The parent's state was finished earlier in this walk, as parents come first; the canvas
        // itself begins from start.
        const UIWalkState& inherited = node.parent < 0 ? start : placed[node.parent].state;
        if (!o.ActiveInHierarchy() || o.IsBeingDestroyed()) {
            i = node.end;
            continue;
        }
        if (!Checked(node, trust)) {
            stale = true;
            // A null node tells the visitor that there are no copied parts to use and that it must
            // look at the live components.
            WalkFrom(o, inherited, [&](SceneObject& object, const UIWalkState& state) { return visit(nullptr, object, state); });
            i = node.end;
            continue;
        }
        Place(node, i);
        Placed& p = placed[i];
        UIWalkState& state = p.state;
        // Copied anew on each walk, since a group or mask above may have changed without raising a
        // version. The pointers then go to this node's own entry, which stays put because placed
        // is not resized during a walk.
        state = inherited;
        state.world = &p.world;
        state.rect = p.hasRect ? &p.rect : nullptr;
        state.screenRect = nullptr;
        if (p.hasRect) {
            // Masks and the draw's cut test ask for it; a still menu has it from the frame before.
            if (p.screenWorldVersion != p.worldVersion || p.screenRectVersion != p.rectVersion) {
                p.screenRect = UIComponent::ScreenBox(p.rect, p.world);
                p.screenWorldVersion = p.worldVersion;
                p.screenRectVersion = p.rectVersion;
            }
            state.screenRect = &p.screenRect;
        }
        for (int k = 0; k < node.numParts; ++k) {
            const Part& part = parts[node.firstPart + k];
            if ((part.kind != Part::GROUP && part.kind != Part::MASK) || !part.component->IsEnabled()) continue;
            if (part.kind == Part::GROUP) {
                ApplyGroup(*static_cast<const CanvasGroup*>(part.component), state);
            } else {
                state.clip = Intersect(state.clip, part.component->ScreenRect(state));
            }
        }
        // A refused object takes its whole subtree with it: the walk goes on at node.end.
        i = visit(&node, o, state) ? i + 1 : node.end;
    }
}

void Canvas::Walk(const Visitor& visit, int screenHeight) const {
    UIWalkState state;
    state.scale = ScaleFactor();
    state.screenHeight = static_cast<float>(screenHeight);
    // The visitor gets objects it may change, so neither this walk nor a later Draw relies on the
    // checks of the last layout.
    trusted = false;
    WalkCached(
        state, [&](const Node*, SceneObject& object, const UIWalkState& s) { return visit(object, s); }, false);
}

void Canvas::Draw(DrawList& list, int screenWidth, int screenHeight) {
    scratch.clear();
    UIWalkState start;
    start.scale = ScaleFactor();
    start.screenHeight = static_cast<float>(screenHeight);
    auto drawGraphic = [&](const Graphic* g, const UIWalkState& state, auto&& forEachShadow) {
        if (!g->IsEnabled()) return;
        // Rows scrolled out of a list are cut away whole: no need to draw them.
        if (state.clip && !Overlaps(*state.clip, g->ScreenRect(state))) return;
        // The graphic draws into a buffer of its own, so each effect can be given its commands
        // before they move to scratch. Two effects and a graphic end up as first copies, second
        // copies, graphic.
        effectScratch.clear();
        g->Draw(state, effectScratch);
        // Shadows and outlines go under the graphic, in the order the object lists them.
        forEachShadow([&](const Shadow* effect) {
            if (effect->IsEnabled()) effect->AddCopies(effectScratch, state.scale, scratch);
        });
        for (DrawCommand& c : effectScratch) scratch.push_back(std::move(c));
    };
    const bool trust = trusted;
    // Trust is used up by one Draw. A second one without a layout in between compares the nodes it
    // visits again.
    trusted = false;
    WalkCached(start, [&](const Node* node, SceneObject& object, const UIWalkState& state) {
        if (state.alpha <= 0.0f) return false;
        if (node == nullptr) {
            for (const auto& component : object.Components()) {
                if (const auto* g = dynamic_cast<const Graphic*>(component.get())) {
                    drawGraphic(g, state, [&](auto&& add) {
                        for (const auto& other : object.Components()) {
                            if (const auto* effect = dynamic_cast<const Shadow*>(other.get())) add(effect);
                        }
                    });
                }
            }
            return true;
        }
        if (!node->hasGraphic) return true;
        const Part* first = parts.data() + node->firstPart;
        for (int k = 0; k < node->numParts; ++k) {
            if (first[k].kind != Part::GRAPHIC) continue;
            drawGraphic(static_cast<const Graphic*>(first[k].component), state, [&](auto&& add) {
                for (int m = 0; m < node->numParts; ++m) {
                    if (first[m].kind == Part::SHADOW) add(static_cast<const Shadow*>(first[m].component));
                }
            });
        }
        return true;
    }, trust);
    // Commands reach the list once the walk is over, each with the screen width as its viewport
    // width.
    for (DrawCommand& c : scratch) {
        c.viewport.width = static_cast<float>(screenWidth);
        list.Add(std::move(c));
    }
}

Graphic* Canvas::Raycast(Vector2 point, int screenHeight) {
    Graphic* found = nullptr;
    UIWalkState start;
    start.scale = ScaleFactor();
    start.screenHeight = static_cast<float>(screenHeight);
    auto consider = [&](Graphic* g) {
        // Later graphics are drawn over earlier ones, so each hit replaces the one before and the
        // topmost remains; null when nothing was hit.
        if (g->IsEnabled() && g->raycastTarget && g->Contains(point)) found = g;
    };
    trusted = false;
    WalkCached(start, [&](const Node* node, SceneObject& object, const UIWalkState& state) {
        if (!state.blocksRaycasts || state.alpha <= 0.0f) return false;
        if (state.clip && !state.clip->Contains(point)) return true;
        if (node == nullptr) {
            for (const auto& component : object.Components()) {
                if (auto* g = dynamic_cast<Graphic*>(component.get())) consider(g);
            }
            return true;
        }
        for (int k = 0; k < node->numParts; ++k) {
            const Part& part = parts[node->firstPart + k];
            if (part.kind == Part::GRAPHIC) consider(static_cast<Graphic*>(part.component));
        }
        return true;
    }, false);
    return found;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    // The result is relative to the canvas's pivot. With the canvas at (960, 540) and factor 2,
    // the screen point (1160, 540) gives (100, 0).
    return Owner().GetTransform().InverseTransformPoint({screen.x, screen.y, 0.0f}).XY();
}

Vector2 Canvas::WorldToCanvas(const Camera& camera, Vector3 world) const {
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    const RectTransform* box = Owner().GetRectTransform();
    const Vector2 size = box != nullptr ? box->Size() : Vector2{};
    const Vector2 pivot = box != nullptr ? box->pivot : Vector2{0.5f, 0.5f};
    // Scales the viewport point to the box and moves the origin to the pivot: (0.75, 0.5) in a box
    // of 960 by 540 with a centred pivot gives (720 - 480, 270 - 270) = (240, 0). Without a box
    // the size is zero and so is the result.
    return {viewport.x * size.x - size.x * pivot.x, viewport.y * size.y - size.y * pivot.y};
}

// The event system is handed a reference to this canvas, so OnDisable must take it out again.
void Canvas::OnEnable() { EventSystem::Instance().AddCanvas(*this); }

void Canvas::OnDisable() { EventSystem::Instance().RemoveCanvas(*this); }

void Canvas::ReadFields(const nlohmann::json& fields) {
    // Gives the canvas its box before the first layout. An absent sortingOrder keeps its value;
    // one of the wrong type makes value() throw.
    if (Owner().GetRectTransform() == nullptr) Owner().AddRectTransform();
    sortingOrder = fields.value("sortingOrder", sortingOrder);
}

float CanvasScaler::FactorFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Guards the divisions and logarithms below, which a zero or negative size would spoil.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    // Blended in log space, so matching halfway treats doubling the width like doubling the height.
    const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    // Reference 800 by 600 on a 1600 by 600 screen gives logW = 1 and logH = 0. Match 0 yields 2,
    // match 1 yields 1, and 0.5 yields 2^0.5, about 1.41.
    const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::ReadFields(const nlohmann::json& fields) {
    // An absent or unknown mode leaves the present one.
    const std::string mode = fields.value("uiScaleMode", std::string());
    if (mode == "ConstantPixelSize") uiScaleMode = ScaleMode::CONSTANT_PIXEL_SIZE;
    if (mode == "ScaleWithScreenSize") uiScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    scaleFactor = fields.value("scaleFactor", scaleFactor);
    // Ignored unless it is an array of exactly two; a string in it makes get throw.
    if (auto it = fields.find("referenceResolution"); it != fields.end() && it->is_array() && it->size() == 2) {
        referenceResolution = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    matchWidthOrHeight = fields.value("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
