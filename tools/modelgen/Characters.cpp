/*
 * Builds skinned people and animals out of simple solids. Rig gathers the work: Joint lays out the
 * skeleton, Part and BlendPart bake solids into one shared body mesh and tie their vertices to
 * joints, AddClip turns keyed angles into channels, and Finish hands the mesh and the joint list
 * to the model. names_ and nodes_ grow together, so one index means the same joint in both and in
 * the vertex data. A joint must exist before anything names it, and painting must come before
 * Finish, which copies the body.
 */
#include "tools/modelgen/Characters.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtx/quaternion.hpp>

namespace modelgen {

// The root node carries the figure's name and is not a joint: it never enters names_ or nodes_, so
// no part or clip can refer to it.
Rig::Rig(std::string rootName) { root_ = model_.AddNode(std::move(rootName)); }

// Returns the position in names_, not the model's node index; go through nodes_ to get the node.
// With a repeated name the first one wins, and an unknown name throws, so a misspelt joint stops
// the build.
int Rig::Find(const std::string& joint) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == joint) return int(i);
  throw std::runtime_error("no joint " + joint);
}

// Turns the model-space position into an offset from the parent by plain subtraction, which is
// right only while no ancestor is turned or scaled in the bind pose. LowerArm_R at {0.23, 1.2, 0}
// under UpperArm_R at {0.2, 1.49, 0} is stored as {0.03, -0.29, 0}. The parent must already have
// been added, or Find throws.
int Rig::Joint(const std::string& name, const std::string& parent, const vec3& position) {
  int parentNode = parent.empty() ? root_ : nodes_[std::size_t(Find(parent))];
  vec3 parentPos = vec3(model_.World(parentNode)[3]);
  int node = model_.AddNode(name, parentNode, position - parentPos);
  names_.push_back(name);
  nodes_.push_back(node);
  return int(names_.size() - 1);
}

// Bakes the placement into a copy of the mesh, so the body holds model-space vertices and the
// caller's mesh is untouched. The binding uses Find's index because Finish passes nodes_ to the
// skin in that same order.
void Rig::Part(const std::string& joint, const Mesh& mesh, const mat4& place) {
  Mesh m;
  m.Append(mesh, place);
  m.BindAll(Find(joint));
  body_.Append(m);
}

// Gives each vertex two weights that sum to 1, according to how far along the segment it lies
// after placement. The points from and to are in model space and must differ, since their squared
// distance is the divisor.
void Rig::BlendPart(const std::string& jointA, const std::string& jointB, const Mesh& mesh, const mat4& place,
                    const vec3& from, const vec3& to) {
  Mesh m;
  m.Append(mesh, place);
  const int a = Find(jointA), b = Find(jointB);
  // The last two slots name joint 0 but get weight 0 below, so they have no effect.
  m.joints.assign(m.positions.size(), glm::u16vec4(uint16_t(a), uint16_t(b), 0, 0));
  m.weights.resize(m.positions.size());
  const vec3 d = to - from;
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    // Clamping makes vertices before from follow jointA wholly and those past to follow jointB
    // wholly.
    float t = std::clamp(glm::dot(m.positions[i] - from, d) / glm::dot(d, d), 0.f, 1.f);
    // Smoothstep eases the blend at both ends, so no crease shows where it starts or stops. A
    // quarter of the way along, t = 0.25 gives 0.0625 * 2.5, or about 0.16 for jointB.
    float wb = t * t * (3 - 2 * t);
    m.weights[i] = vec4(1 - wb, wb, 0, 0);
  }
  body_.Append(m);
}

// Makes one channel per Move or Slide, each with its own key times, so joints in a clip need not
// share keys. Joints that are not listed get no channel. The joints must exist already, because
// channels store node indices.
void Rig::AddClip(const std::string& name, const std::vector<Move>& moves, const std::vector<Slide>& slides) {
  Clip c;
  c.name = name;
  for (const Move& mv : moves) {
    Channel ch;
    ch.node = nodes_[std::size_t(Find(mv.joint))];
    ch.property = Channel::Property::Rotation;
    for (const Key& k : mv.keys) {
      quat q = Euler(k.euler);
      ch.times.push_back(k.time);
      // Stored as x, y, z, w, the order Model::Glb unpacks; the quat constructor takes w first.
      ch.values.emplace_back(q.x, q.y, q.z, q.w);
    }
    c.channels.push_back(std::move(ch));
  }
  for (const Slide& s : slides) {
    Channel ch;
    ch.node = nodes_[std::size_t(Find(s.joint))];
    ch.property = Channel::Property::Translation;
    // A translation channel replaces the node's own translation, so the slide keys are offsets
    // added to the bind position. In Cheer the hips sit at {0, 1, 0} and the key {0, 0.05, 0}
    // becomes {0, 1.05, 0}.
    const vec3 bind = model_.nodes()[std::size_t(ch.node)].position;
    for (auto& [t, offset] : s.keys) {
      ch.times.push_back(t);
      ch.values.emplace_back(bind + offset, 0.f);
    }
    c.channels.push_back(std::move(ch));
  }
  model_.AddClip(std::move(c));
}

// Adds the body as a copy, so parts or paint applied afterwards would not reach the model. nodes_
// goes to the skin in joint order, which is what the vertices' joint indices count on.
void Rig::Finish() {
  int body = model_.AddNode("Body", root_);
  model_.AddMesh(body, body_, model_.nodes()[std::size_t(root_)].name + "Body");
  model_.SetSkin(nodes_);
}

// ---------------------------------------------------------------- a person

namespace {

// A limb from `a` to `b` as a capsule of `radius`.
mat4 Between(const vec3& a, const vec3& b, float radius, float& length) {
  // The solid is modelled along Y, so it is turned from Y to the direction of the limb and centred
  // on the midpoint. The length grows by 1.2 radii to make limbs overlap at a joint: a leg 0.43
  // long with radius 0.08 gets about 0.526. The two points must differ, or there is no direction
  // to normalize.
  vec3 d = b - a;
  length = glm::length(d) + 2 * radius * 0.6f;
  vec3 up = glm::normalize(d);
  quat q = glm::rotation(vec3(0, 1, 0), up);
  return glm::translate(mat4(1.f), (a + b) * 0.5f) * glm::mat4_cast(q);
}

// Eight sides by default: a limb is at most a few dozen pixels across, even through the strongest scope.
void Limb(Rig& rig, const std::string& joint, const vec3& a, const vec3& b, float radius, int material, int sides = 8) {
  float length = 0;
  // Between fills length, so it has to run before the capsule is made.
  mat4 m = Between(a, b, radius, length);
  rig.Part(joint, Capsule(radius, length, sides, material), m);
}

}  // namespace

Model Humanoid(const std::string& name, const vec4& shirt, const vec4& trousers, const vec4& skin, const vec4& hair) {
  Rig rig(name);
  Model& m = rig.model();
  // The parts are painted in their colours and drawn as two materials, the clothes and the skin (two
  // draws instead of six): the shoes' and eyes' own sheen covered a few pixels.
  m.AddMaterial({"Clothes", {1, 1, 1, 1}, 0, 0.85f});
  // White base colours leave the painted vertex colours unchanged, since glTF multiplies the two.
  // The order matters: PaintParts below refers to the clothes as 0 and the skin as 1.
  m.AddMaterial({"Skin", {1, 1, 1, 1}, 0, 0.7f});
  // Until PaintParts runs, the parts carry these values as material numbers, so the enum and
  // paints must keep the same order.
  enum { mShirt, mTrousers, mSkin, mHair, mShoes, mEyes };
  const std::vector<vec4> paints = {shirt, trousers, skin, hair, {0.12f, 0.1f, 0.09f, 1}, {0.08f, 0.08f, 0.1f, 1}};

  // Root sits on the ground between the feet, so turning it in Fall tips the whole body about that
  // point.
  rig.Joint("Root", "", {0, 0, 0});
  rig.Joint("Hips", "Root", {0, 1.0f, 0});
  rig.Joint("Spine", "Hips", {0, 1.15f, 0});
  rig.Joint("Chest", "Spine", {0, 1.35f, 0});
  rig.Joint("Neck", "Chest", {0, 1.55f, 0});
  rig.Joint("Head", "Neck", {0, 1.63f, 0});
  // The left side is at negative X, so multiplying X by side mirrors each position.
  for (float side : {-1.f, 1.f}) {
    const std::string s = side < 0 ? "_L" : "_R";
    rig.Joint("UpperArm" + s, "Chest", {0.2f * side, 1.49f, 0});
    rig.Joint("LowerArm" + s, "UpperArm" + s, {0.23f * side, 1.2f, 0});
    rig.Joint("Hand" + s, "LowerArm" + s, {0.245f * side, 0.95f, 0});
    rig.Joint("UpperLeg" + s, "Hips", {0.1f * side, 0.95f, 0});
    rig.Joint("LowerLeg" + s, "UpperLeg" + s, {0.105f * side, 0.52f, 0});
    rig.Joint("Foot" + s, "LowerLeg" + s, {0.11f * side, 0.09f, 0});
  }

  // Trunk: hips in trousers, a shirt that bends between spine and chest. A body is a few dozen pixels
  // across even through the strongest scope: 12 sides round the trunk and head keep the outline
  // within a pixel of a round one.
  rig.Part("Hips", Capsule(0.16f, 0.34f, 12, mTrousers), Place({0, 1.0f, 0}, {0, 0, 90}, {1, 1, 0.75f}));
  // The bend runs from y 1.1 to 1.45: shirt vertices below follow the spine, those above follow
  // the chest, and one at 1.275 takes half from each.
  rig.BlendPart("Spine", "Chest", Capsule(0.18f, 0.58f, 12, mShirt), Place({0, 1.3f, 0}, {}, {1, 1, 0.68f}),
                {0, 1.1f, 0}, {0, 1.45f, 0});
  rig.Part("Chest", Capsule(0.09f, 0.46f, 10, mShirt), Place({0, 1.49f, 0}, {0, 0, 90}, {1, 1, 0.9f}));
  rig.Part("Neck", Cylinder(0.05f, 0.12f, 8, mSkin), Place({0, 1.59f, 0}));
  rig.Part("Head", Sphere(0.115f, 12, mSkin), Place({0, 1.74f, 0.005f}, {}, {0.92f, 1.08f, 0.98f}));
  // The hair is a slightly larger sphere set higher and further back, so it covers the crown and
  // leaves the face bare: it reaches forward to about z 0.08, the face to about 0.12.
  rig.Part("Head", Sphere(0.12f, 12, mHair), Place({0, 1.79f, -0.03f}, {-12, 0, 0}, {0.98f, 0.75f, 0.95f}));
  rig.Part("Head", Box({0.03f, 0.05f, 0.05f}, mSkin), Place({0, 1.73f, 0.11f}, {-10, 0, 0}));
  for (float side : {-1.f, 1.f}) {
    // The eye's centre lies just under the skin, so only a shallow cap stands out.
    rig.Part("Head", Sphere(0.015f, 8, mEyes), Place({0.042f * side, 1.765f, 0.1f}));
    rig.Part("Head", Sphere(0.022f, 8, mSkin), Place({0.115f * side, 1.74f, 0}, {}, {0.5f, 1, 0.8f}));
  }
  for (float side : {-1.f, 1.f}) {
    const std::string s = side < 0 ? "_L" : "_R";
    Limb(rig, "UpperArm" + s, {0.2f * side, 1.49f, 0}, {0.23f * side, 1.2f, 0}, 0.055f, mShirt);
    Limb(rig, "LowerArm" + s, {0.23f * side, 1.2f, 0}, {0.245f * side, 0.97f, 0}, 0.045f, mSkin);
    rig.Part("Hand" + s, Sphere(0.05f, 8, mSkin), Place({0.25f * side, 0.91f, 0.01f}, {}, {0.6f, 1.1f, 0.9f}));
    Limb(rig, "UpperLeg" + s, {0.1f * side, 0.95f, 0}, {0.105f * side, 0.52f, 0}, 0.08f, mTrousers);
    Limb(rig, "LowerLeg" + s, {0.105f * side, 0.52f, 0}, {0.11f * side, 0.1f, 0}, 0.06f, mTrousers);
    rig.Part("Foot" + s, Box({0.1f, 0.07f, 0.24f}, mShoes), Place({0.11f * side, 0.04f, 0.05f}));
  }

  using K = Rig::Key;
  // The first and last keys match in each channel, so the clip loops without a jump. A negative Z
  // angle swings the left arm outward and a positive one the right, which is why the sides have
  // opposite signs.
  rig.AddClip("Idle", {
      {"Chest", {K{0, {0, 0, 0}}, K{1, {2.5f, 0, 0}}, K{2, {0, 0, 0}}}},
      {"Head", {K{0, {0, 0, 0}}, K{1, {-2, 4, 0}}, K{2, {0, 0, 0}}}},
      {"UpperArm_L", {K{0, {0, 0, -3}}, K{1, {2, 0, -5}}, K{2, {0, 0, -3}}}},
      {"UpperArm_R", {K{0, {0, 0, 3}}, K{1, {2, 0, 5}}, K{2, {0, 0, 3}}}},
  });
  // The trunk and head snap back by 0.12, swing a little past upright by 0.35 and settle at rest
  // by 0.6, so the figure can return to another clip from its bind pose.
  rig.AddClip("Hit", {
      {"Spine", {K{0, {0, 0, 0}}, K{0.12f, {-18, 0, 0}}, K{0.35f, {5, 0, 0}}, K{0.6f, {0, 0, 0}}}},
      {"Head", {K{0, {0, 0, 0}}, K{0.12f, {-15, 0, 0}}, K{0.35f, {6, 0, 0}}, K{0.6f, {0, 0, 0}}}},
      {"UpperArm_L", {K{0, {0, 0, 0}}, K{0.15f, {0, 0, -35}}, K{0.6f, {0, 0, 0}}}},
      {"UpperArm_R", {K{0, {0, 0, 0}}, K{0.15f, {0, 0, 35}}, K{0.6f, {0, 0, 0}}}},
  });
  // A negative X angle tips the figure away from +Z, onto its back. Root reaches -90, rebounds to
  // -86 and settles at -90 for a small bounce. The last keys are not the rest pose, so looping
  // this clip would make the body jump upright.
  rig.AddClip("Fall", {
      {"Root", {K{0, {0, 0, 0}}, K{0.15f, {-5, 0, 0}}, K{1.0f, {-90, 0, 0}}, K{1.1f, {-86, 0, 0}}, K{1.2f, {-90, 0, 0}}}},
      {"Head", {K{0, {0, 0, 0}}, K{0.8f, {20, 0, 0}}, K{1.2f, {10, 0, 0}}}},
      {"UpperArm_L", {K{0, {0, 0, 0}}, K{0.9f, {0, 0, -70}}, K{1.2f, {0, 0, -80}}}},
      {"UpperArm_R", {K{0, {0, 0, 0}}, K{0.9f, {0, 0, 70}}, K{1.2f, {0, 0, 80}}}},
      {"LowerLeg_L", {K{0, {0, 0, 0}}, K{0.4f, {25, 0, 0}}, K{1.2f, {5, 0, 0}}}},
      {"LowerLeg_R", {K{0, {0, 0, 0}}, K{0.5f, {15, 0, 0}}, K{1.2f, {0, 0, 0}}}},
  });
  // The hands close at 0.2 and 0.6, giving two claps per loop. The forearms hold one angle through
  // two equal keys; without that channel the elbows would stay straight.
  rig.AddClip("Clap", {
      {"UpperArm_L", {K{0, {-65, 0, 20}}, K{0.2f, {-68, 0, 32}}, K{0.4f, {-65, 0, 20}}, K{0.6f, {-68, 0, 32}}, K{0.8f, {-65, 0, 20}}}},
      {"UpperArm_R", {K{0, {-65, 0, -20}}, K{0.2f, {-68, 0, -32}}, K{0.4f, {-65, 0, -20}}, K{0.6f, {-68, 0, -32}}, K{0.8f, {-65, 0, -20}}}},
      {"LowerArm_L", {K{0, {-35, 0, 0}}, K{0.8f, {-35, 0, 0}}}},
      {"LowerArm_R", {K{0, {-35, 0, 0}}, K{0.8f, {-35, 0, 0}}}},
  });
  // Raising the hips lifts the trunk and legs together, because every joint but Root hangs from
  // them.
  rig.AddClip("Cheer", {
      {"UpperArm_L", {K{0, {0, 0, -150}}, K{0.5f, {0, 0, -140}}, K{1, {0, 0, -150}}}},
      {"UpperArm_R", {K{0, {0, 0, 150}}, K{0.5f, {0, 0, 140}}, K{1, {0, 0, 150}}}},
      {"Head", {K{0, {-10, 0, 0}}, K{0.5f, {-14, 0, 0}}, K{1, {-10, 0, 0}}}},
  }, {{"Hips", {{0.f, vec3(0)}, {0.5f, vec3(0, 0.05f, 0)}, {1.f, vec3(0)}}}});
  // The elbow folds to -115 at 0.5 to bring the hand up to the face, then nearly straightens at
  // 1.0 to throw the kiss forward, and all is back at rest by 1.5.
  rig.AddClip("Kiss", {
      {"UpperArm_R", {K{0, {0, 0, 0}}, K{0.5f, {-40, 0, -12}}, K{1.0f, {-80, 0, 0}}, K{1.5f, {0, 0, 0}}}},
      {"LowerArm_R", {K{0, {0, 0, 0}}, K{0.5f, {-115, 0, 0}}, K{1.0f, {-10, 0, 0}}, K{1.5f, {0, 0, 0}}}},
      {"Head", {K{0, {0, 0, 0}}, K{0.5f, {8, 0, 8}}, K{1.0f, {-5, 0, 0}}, K{1.5f, {0, 0, 0}}}},
  });
  // The second list gives a material for each paint, in enum order: skin and eyes go to 1, the
  // rest to 0. This must precede Finish, which copies the body.
  rig.body().PaintParts(paints, {0, 0, 1, 0, 0, 1});
  rig.Finish();
  // model() returns a reference into rig, so without the move the whole model would be copied just
  // before rig is destroyed.
  return std::move(rig.model());
}

// ---------------------------------------------------------------- an animal

Model Quadruped(const std::string& name, const vec4& fur, const vec4& belly) {
  Rig rig(name);
  Model& m = rig.model();
  // One matte material, the parts painted in their colours: one draw instead of five. The fur's
  // highlight never reached a level of brightness, and the hooves, eyes and antlers are a few pixels.
  m.AddMaterial({name, {1, 1, 1, 1}, 0, 1.f});
  enum { mFur, mBelly, mHoof, mEyes, mAntler };
  const std::vector<vec4> paints = {fur, belly, {0.15f, 0.12f, 0.1f, 1}, {0.05f, 0.05f, 0.06f, 1}, {0.55f, 0.45f, 0.33f, 1}};

  // Front legs hang from the chest and back legs from the hips, so each pair follows its end of
  // the trunk. No part is bound to Spine; it only links Hips to Chest.
  rig.Joint("Root", "", {0, 0, 0});
  rig.Joint("Hips", "Root", {0, 0.95f, -0.45f});
  rig.Joint("Spine", "Hips", {0, 1.0f, 0});
  rig.Joint("Chest", "Spine", {0, 1.0f, 0.4f});
  rig.Joint("Neck", "Chest", {0, 1.12f, 0.55f});
  rig.Joint("Head", "Neck", {0, 1.45f, 0.72f});
  rig.Joint("Tail", "Hips", {0, 1.05f, -0.62f});
  for (float side : {-1.f, 1.f}) {
    const std::string s = side < 0 ? "_L" : "_R";
    rig.Joint("FrontLeg" + s, "Chest", {0.14f * side, 0.9f, 0.42f});
    rig.Joint("FrontShin" + s, "FrontLeg" + s, {0.14f * side, 0.5f, 0.45f});
    rig.Joint("BackLeg" + s, "Hips", {0.14f * side, 0.9f, -0.45f});
    rig.Joint("BackShin" + s, "BackLeg" + s, {0.14f * side, 0.5f, -0.5f});
  }

  // The body, neck and head are a few dozen pixels across even through the strongest scope: 12 sides
  // round the body and fewer round the thinner parts keep each outline within a pixel of a round one.
  rig.BlendPart("Hips", "Chest", Capsule(0.24f, 1.25f, 12, mFur), Place({0, 1.0f, -0.02f}, {90, 0, 0}, {0.85f, 1, 1.05f}),
                {0, 1, -0.45f}, {0, 1, 0.4f});
  rig.BlendPart("Hips", "Chest", Capsule(0.17f, 0.9f, 10, mBelly), Place({0, 0.88f, -0.02f}, {90, 0, 0}, {0.8f, 1, 0.8f}),
                {0, 1, -0.45f}, {0, 1, 0.4f});
  {
    float len = 0;
    mat4 neck = Between({0, 1.05f, 0.5f}, {0, 1.45f, 0.72f}, 0.1f, len);
    // The scale stands rightmost, so it narrows the capsule in its own frame before the neck is
    // tilted.
    rig.Part("Neck", Capsule(0.1f, len, 8, mFur), neck * glm::scale(mat4(1.f), vec3(0.8f, 1, 1)));
  }
  rig.Part("Head", Capsule(0.09f, 0.34f, 10, mFur), Place({0, 1.46f, 0.82f}, {75, 0, 0}, {0.85f, 1, 1}));
  rig.Part("Head", Sphere(0.035f, 8, mHoof), Place({0, 1.42f, 0.99f}));
  for (float side : {-1.f, 1.f}) {
    rig.Part("Head", Sphere(0.018f, 8, mEyes), Place({0.06f * side, 1.52f, 0.82f}));
    rig.Part("Head", Capsule(0.03f, 0.14f, 8, mFur), Place({0.08f * side, 1.56f, 0.73f}, {0, 0, -55 * side}, {1, 1, 0.4f}));
    // Antlers: a beam with two tines.
    rig.Part("Head", Cylinder(0.012f, 0.26f, 6, mAntler), Place({0.06f * side, 1.65f, 0.74f}, {-15, 0, -22 * side}));
    rig.Part("Head", Cylinder(0.009f, 0.12f, 6, mAntler), Place({0.085f * side, 1.7f, 0.79f}, {35, 0, -10 * side}));
    rig.Part("Head", Cylinder(0.009f, 0.1f, 6, mAntler), Place({0.11f * side, 1.76f, 0.73f}, {-40, 0, -30 * side}));
    const std::string s = side < 0 ? "_L" : "_R";
    // The front legs and shins are at most 14 pixels across even through the strongest scope: six
    // sides keep them within a pixel of round; the thicker haunches keep eight.
    Limb(rig, "FrontLeg" + s, {0.14f * side, 0.95f, 0.42f}, {0.14f * side, 0.5f, 0.45f}, 0.055f, mFur, 6);
    Limb(rig, "FrontShin" + s, {0.14f * side, 0.5f, 0.45f}, {0.14f * side, 0.06f, 0.46f}, 0.035f, mFur, 6);
    // There is no foot joint, so the hoof is bound to the shin and moves with it.
    rig.Part("FrontShin" + s, Cylinder(0.04f, 0.06f, 8, mHoof), Place({0.14f * side, 0.03f, 0.47f}));
    Limb(rig, "BackLeg" + s, {0.14f * side, 0.98f, -0.45f}, {0.14f * side, 0.5f, -0.5f}, 0.07f, mFur);
    Limb(rig, "BackShin" + s, {0.14f * side, 0.5f, -0.5f}, {0.14f * side, 0.06f, -0.46f}, 0.035f, mFur, 6);
    rig.Part("BackShin" + s, Cylinder(0.04f, 0.06f, 8, mHoof), Place({0.14f * side, 0.03f, -0.46f}));
  }
  rig.Part("Tail", Capsule(0.045f, 0.16f, 8, mBelly), Place({0, 1.03f, -0.68f}, {-60, 0, 0}));

  using K = Rig::Key;
  // The tail finishes its wag at 0.9 and the key at 2.4 holds it still, so it flicks once per
  // loop.
  rig.AddClip("Idle", {
      {"Neck", {K{0, {0, 0, 0}}, K{1.2f, {6, 0, 0}}, K{2.4f, {0, 0, 0}}}},
      {"Head", {K{0, {0, 0, 0}}, K{0.8f, {0, 8, 0}}, K{1.6f, {0, -6, 0}}, K{2.4f, {0, 0, 0}}}},
      {"Tail", {K{0, {0, 0, 0}}, K{0.3f, {0, 25, 0}}, K{0.6f, {0, -25, 0}}, K{0.9f, {0, 0, 0}}, K{2.4f, {0, 0, 0}}}},
  });
  // The hop peaks at 0.18 and lands at 0.45; the last Root key keeps it on the ground until the
  // other channels end.
  rig.AddClip("Hit", {
      {"Neck", {K{0, {0, 0, 0}}, K{0.15f, {-25, 0, 0}}, K{0.6f, {0, 0, 0}}}},
      {"Tail", {K{0, {0, 0, 0}}, K{0.15f, {-45, 0, 0}}, K{0.6f, {0, 0, 0}}}},
      {"FrontLeg_L", {K{0, {0, 0, 0}}, K{0.2f, {-20, 0, 0}}, K{0.6f, {0, 0, 0}}}},
      {"FrontLeg_R", {K{0, {0, 0, 0}}, K{0.2f, {-20, 0, 0}}, K{0.6f, {0, 0, 0}}}},
  }, {{"Root", {{0.f, vec3(0)}, {0.2f, vec3(0, 0.18f, 0)}, {0.45f, vec3(0)}, {0.6f, vec3(0)}}}});
  // Turning Root about Z lays the animal on its side, which would sink half the body into the
  // ground. The trunk's half width is 0.24 * 0.85 = 0.204, so lifting Root by 0.22 leaves it
  // resting just above.
  rig.AddClip("Fall", {
      {"Root", {K{0, {0, 0, 0}}, K{0.2f, {0, 0, 8}}, K{1.0f, {0, 0, 90}}, K{1.1f, {0, 0, 86}}, K{1.2f, {0, 0, 90}}}},
      {"Neck", {K{0, {0, 0, 0}}, K{1.2f, {25, 0, 0}}}},
      {"FrontLeg_L", {K{0, {0, 0, 0}}, K{1.2f, {-25, 0, 0}}}},
      {"FrontLeg_R", {K{0, {0, 0, 0}}, K{1.2f, {-15, 0, 0}}}},
      {"BackLeg_L", {K{0, {0, 0, 0}}, K{1.2f, {20, 0, 0}}}},
      {"BackLeg_R", {K{0, {0, 0, 0}}, K{1.2f, {12, 0, 0}}}},
  }, {{"Root", {{0.f, vec3(0)}, {1.0f, vec3(0, 0.22f, 0)}, {1.2f, vec3(0, 0.22f, 0)}}}});
  // All five paints go to the single material, 0.
  rig.body().PaintParts(paints, {0, 0, 0, 0, 0});
  rig.Finish();
  return std::move(rig.model());
}

}  // namespace modelgen
