/*
 * Keeps a small window of the chain laid around the view and slides it as the camera goes.
 * ReadFields stores the chain lines, Init parses them into baseObjects, and Reset then starts the
 * walk with element 0. On each frame Run steps forward or back until the current element and at
 * most one next element suit the view, or the step limit is reached, then places their objects
 * relative to the camera. An id of -1 means none. The repeat count belongs to the next element
 * while there is one, otherwise to the current one, and the stepping helpers rely on that.
 */
#include "generation/BackgroundLoopLayer.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "core/GameCamera.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

const std::string MAIN_TEXTURE = "_MainTex";

// Words separated by single blanks, as the chain lines are written; an empty word (two blanks) is kept, so a
// badly spaced line fails to parse instead of being read differently.
std::vector<std::string> SplitBlanks(const std::string& line) {
    // The result is never empty, as an empty line gives one empty word. "0 Tree  2 4", with two
    // blanks, gives five words and so fails the word count in ParseConfig.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = line.find(' ', start);
        words.push_back(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return words;
}

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "3x", or "1.5" read as an int, leaves ptr short of the end and is rejected.
template <class T>
bool ParseNumber(const std::string& word, T& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && ptr == end && !word.empty();
}

}  // namespace

// --- the chain ---

void BackgroundLoopLayerProcessor::ReadFields(const nlohmann::json& fields) {
    BackgroundLayerProcessor::ReadFields(fields);
    // The lines are only stored here, and entries that are not strings are skipped. Parsing waits
    // for Init because a piece line has to find its child object.
    if (const auto found = fields.find("configInfos"); found != fields.end() && found->is_array()) {
        for (const auto& line : *found) {
            if (line.is_string()) configInfos.push_back(line.get<std::string>());
        }
    }
}

bool BackgroundLoopLayerProcessor::ParseConfig() {
    baseObjects.clear();
    for (const std::string& line : configInfos) {
        const std::vector<std::string> words = SplitBlanks(line);
        int kind = 0;
        BaseObject element;
        // The kind is parsed before the words are counted because it decides the count: four for a
        // piece, three for a gap.
        if (words.empty() || !ParseNumber(words[0], kind) || words.size() != (kind == 0 ? 4u : 3u)) {
            Refuse("chain line \"" + line + "\" cannot be read");
            return false;
        }
        if (kind == 0) {
            engine::SceneObject* child = Owner().FindChild(words[1]);
            if (child == nullptr) {
                Refuse("chain line \"" + line + "\" names no child");
                return false;
            }
            if (!ParseNumber(words[2], element.minLoopCount) || !ParseNumber(words[3], element.maxLoopCount)) {
                Refuse("chain line \"" + line + "\" cannot be read");
                return false;
            }
            element.transform = &child->GetTransform();
            if (engine::Renderer* renderer = child->GetComponent<engine::Renderer>();
                renderer != nullptr && renderer->SharedMaterial() != nullptr) {
                element.material = &renderer->GetMaterial();
            }
            // A piece is as long as its object's local x scale at this moment, so both limits are
            // equal and its repeats have the same length. A later change of scale would not reach
            // the chain.
            element.minLength = element.maxLength = element.transform->LocalScale().x;
        } else {
            if (!ParseNumber(words[1], element.minLength) || !ParseNumber(words[2], element.maxLength)) {
                Refuse("chain line \"" + line + "\" cannot be read");
                return false;
            }
            element.minLoopCount = element.maxLoopCount = 1;
        }
        // The walk advances by the elements' lengths: one of no length would never bring the next into view,
        // and a piece that never repeats would never be laid.
        if (!(element.minLength > 0.0f) || !(element.maxLength > 0.0f)) {
            // Written as a negated "greater than", the test also catches NaN, which from_chars
            // accepts and "<= 0" would let through.
            Refuse("chain line \"" + line + "\" has a length of 0 or less");
            return false;
        }
        if (element.minLoopCount < 1 || element.maxLoopCount < element.minLoopCount) {
            Refuse("chain line \"" + line + "\" repeats fewer than once");
            return false;
        }
        baseObjects.push_back(element);
    }
    if (baseObjects.empty()) {
        Refuse("an empty chain");
        return false;
    }
    // Set only once every line has been read. While it is 0, Reset and Run return at once, even if
    // a failed parse left some elements in baseObjects.
    numBaseObjects = static_cast<int>(baseObjects.size());
    return true;
}

void BackgroundLoopLayerProcessor::Init() {
    BackgroundLayerProcessor::Init();
    if (!ParseConfig()) return;
    Reset();
}

float BackgroundLoopLayerProcessor::RandomLength(int id) const {
    const BaseObject& element = baseObjects[static_cast<std::size_t>(id)];
    return engine::Random::Range(element.minLength, element.maxLength);
}

// The + 1 counts on the integer Range leaving out its upper end, so that limits of 2 and 4 can
// give 2, 3 or 4.
int BackgroundLoopLayerProcessor::RandomLoopCount(int id) const {
    const BaseObject& element = baseObjects[static_cast<std::size_t>(id)];
    return engine::Random::Range(element.minLoopCount, element.maxLoopCount + 1);
}

// An id of -1 is ignored and a gap has no transform, so Run can pass its ids to this and the two
// setters below without checking them first.
void BackgroundLoopLayerProcessor::SetVisible(int id, bool visible) {
    if (id < 0 || id >= numBaseObjects) return;
    if (engine::Transform* transform = baseObjects[static_cast<std::size_t>(id)].transform) {
        transform->Owner().SetActive(visible);
    }
}

void BackgroundLoopLayerProcessor::SetLocalX(int id, float x) {
    if (id < 0 || id >= numBaseObjects) return;
    if (engine::Transform* transform = baseObjects[static_cast<std::size_t>(id)].transform) {
        engine::Vector3 position = transform->LocalPosition();
        position.x = x;
        transform->SetLocalPosition(position);
    }
}

void BackgroundLoopLayerProcessor::SetTextureX(int id, float offset) {
    if (id < 0 || id >= numBaseObjects) return;
    if (engine::Material* element = baseObjects[static_cast<std::size_t>(id)].material) {
        element->SetTextureOffset(MAIN_TEXTURE, {offset, element->GetTextureOffset(MAIN_TEXTURE).y});
    }
}

void BackgroundLoopLayerProcessor::Reset() {
    layerOffsetUs = 0.0f;
    if (numBaseObjects == 0) return;
    nextId = -1;
    prevId = -1;
    curId = 0;
    curPos = 0.0f;
    curLen = RandomLength(0);
    curLoopCount = RandomLoopCount(0);
    for (int id = 0; id < numBaseObjects; ++id) {
        SetTextureX(id, 0.0f);
        SetVisible(id, false);
    }
    SetVisible(0, true);
    displayId = -1;
    nextDisplayId = -1;
}

// Makes the next element the current one and remembers the old one for a step back. Needs a valid
// nextId. Positions are centres, so lengths of 10 and 6 move curPos by 5 + 3 = 8.
void BackgroundLoopLayerProcessor::Shift() {
    curPos += (curLen + nextLen) * 0.5f;
    prevId = curId;
    prevLen = curLen;
    curId = nextId;
    curLen = nextLen;
    nextId = -1;
}

// Turns the count back into the current element's before the next one is dropped. If the next was
// a repeat, laying it took one off, which is returned; if it was another element, the current one
// was on its last repeat, so 1 is left.
void BackgroundLoopLayerProcessor::GiveRepeatBack() { curLoopCount = nextId == curId ? curLoopCount + 1 : 1; }

// Moves one element towards the start, with the current one becoming the next. A remembered
// previous element comes back with its old length; only one is remembered, so beyond it lengths
// are drawn anew. The count is left alone, as it now describes the next element.
void BackgroundLoopLayerProcessor::StepBack() {
    const float oldLen = curLen;
    nextId = curId;
    nextLen = curLen;
    if (prevId >= 0) {
        curId = prevId;
        curLen = prevLen;
        prevId = -1;
        curPos -= (prevLen + oldLen) * 0.5f;
        return;
    }
    // With all its repeats still to come, this is the element's first, so the one before it in the
    // chain is due; otherwise the same element repeats. Adding numBaseObjects keeps the id from
    // going negative: from 0 in a chain of 3 it gives 2.
    if (curLoopCount == baseObjects[static_cast<std::size_t>(curId)].maxLoopCount) {
        curId = (curId - 1 + numBaseObjects) % numBaseObjects;
    }
    curLen = RandomLength(curId);
    curPos -= (curLen + nextLen) * 0.5f;
}

void BackgroundLoopLayerProcessor::Run(float dt, float moveTarget) {
    (void)dt;
    if (numBaseObjects == 0) return;
    const GameCamera* camera = Camera();
    const float halfView = camera != nullptr ? camera->GetMaxHalfScreenW() : 0.0f;
    // Chain positions plus this offset are world positions. With a scale of 0.5 and the camera at
    // 20 the offset is 10, so the content has slid 10 across the screen.
    const float offset = (1.0f - layerInfo.scale) * moveTarget;
    const float left = moveTarget - halfView;
    const float right = moveTarget + halfView;
    // The comparisons are strict, so touching edges change nothing and the walk settles. Take a
    // scale of 1, a half view of 5 and lengths of 12: at 0 the first piece spans -6 to 6 and
    // suffices, at 2 the right edge 7 passes 6 and a next is laid, at 12 the left edge 7 passes 6
    // and Shift makes it current.
    for (int step = 0; step < MAX_STEPS_PER_FRAME; ++step) {
        const float a = offset + curPos - curLen * 0.5f;
        const float b = offset + curPos + curLen * 0.5f;
        if (nextId < 0) {
            if (right > b) {
                curLoopCount -= 1;
                if (curLoopCount <= 0) {
                    nextId = (curId + 1) % numBaseObjects;
                    curLoopCount = RandomLoopCount(nextId);
                } else {
                    nextId = curId;
                }
                nextLen = RandomLength(nextId);
            } else if (left < a) {
                StepBack();
            } else {
                break;
            }
        } else if (right > b + nextLen) {
            Shift();
        } else if (left < a) {
            // Must come before StepBack, which overwrites the nextId this compares.
            GiveRepeatBack();
            StepBack();
        } else if (right < b) {
            GiveRepeatBack();
            nextId = -1;
        } else if (left > b) {
            Shift();
        } else {
            break;
        }
    }

    // Show the result: what showed last frame goes back to rest, then the current pair is laid out.
    if (displayId >= 0 && displayId == nextDisplayId) {
        // A repeating pair was drawn by scrolling, so only its texture is put back; otherwise the
        // objects themselves had been moved.
        SetTextureX(displayId, 0.0f);
    } else {
        SetLocalX(displayId, 0.0f);
        SetLocalX(nextDisplayId, 0.0f);
    }
    // An object still in the new pair is not hidden, which spares it being switched off and on
    // again within a frame.
    if (displayId != curId && displayId != nextId) SetVisible(displayId, false);
    if (nextDisplayId != curId && nextDisplayId != nextId) SetVisible(nextDisplayId, false);
    displayId = curId;
    nextDisplayId = nextId;
    const float x = offset + curPos - moveTarget;
    // With x at -3 and a length of 12 the texture offset is 0.25, a quarter of the piece.
    if (nextId == curId) {
        // One object shows both: the repeat is drawn by scrolling its texture.
        SetTextureX(curId, -x / curLen);
    } else {
        SetLocalX(curId, x);
        if (nextId >= 0) SetLocalX(nextId, x + (nextLen + curLen) * 0.5f);
    }
    SetVisible(curId, true);
    SetVisible(nextId, true);
}

// --- the unused repeating strip ---

void BackgroundLoopObject::ReadFields(const nlohmann::json& fields) {
    LoopSize = fields.value("LoopSize", LoopSize);
}

// Only the first time live counts, so going live again after a Move does not change where Restart
// returns to.
void BackgroundLoopObject::OnLiveChanged(bool live) {
    if (live && !recorded) {
        initialPos = GetTransform().Position();
        recorded = true;
    }
}

float BackgroundLoopObject::GetRight() const {
    return GetTransform().Position().x + LoopSize * GetTransform().LossyScale().x * 0.5f;
}

// Puts the strip's left edge at x and returns its new right edge, ready to be the x of the
// following strip. With LoopSize 4, a world scale of 2 and x at 14, the centre goes to 18 and 22
// is returned.
float BackgroundLoopObject::NextLoop(float x) {
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.Position();
    position.x = x + LoopSize * transform.LossyScale().x * 0.5f;
    transform.SetPosition(position);
    return GetRight();
}

void BackgroundLoopObject::Move(float amount) {
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.Position();
    position.x += amount;
    transform.SetPosition(position);
}

void BackgroundLoopObject::Restart() { GetTransform().SetPosition(initialPos); }

// The renderers are looked up on the first call and kept, so ones added under the object later do
// not get the material.
void BackgroundLoopObject::SetMaterial(const std::shared_ptr<engine::Material>& value) {
    if (!renderersFound) {
        Renderers = Owner().GetComponentsInChildren<engine::SpriteRenderer>(true);
        renderersFound = true;
    }
    for (engine::SpriteRenderer* renderer : Renderers) renderer->SetSharedMaterial(value);
}
