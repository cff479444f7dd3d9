#include "engine/scene/ISceneNode.h"

#include "engine/core/ruvHeldList.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/IAttributes.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace ruv
{
namespace scene
{

const c8* const AutomaticCullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", nullptr};

const c8* getAutomaticCullingName(s32 culling)
{
	switch (culling)
	{
	case EAC_BOX:
	case EAC_FRUSTUM_BOX:
	case EAC_FRUSTUM_SPHERE:
		return AutomaticCullingNames[culling];
	case EAC_FRUSTUM_3_PLANES:
		return AutomaticCullingNames[EAC_FRUSTUM_BOX_3];
	default:
		return AutomaticCullingNames[EAC_OFF];
	}
}

s32 getAutomaticCullingFromName(const c8* name)
{
	if (!name)
		return -1;
	for (s32 i = 0; i < EAC_FRUSTUM_BOX_3; ++i)
		if (!std::strcmp(name, AutomaticCullingNames[i]))
			return i;
	if (!std::strcmp(name, AutomaticCullingNames[EAC_FRUSTUM_BOX_3]))
		return EAC_FRUSTUM_3_PLANES;
	return -1;
}

namespace
{

// four floats for the row sums of the parent product
typedef f32 v4f __attribute__((vector_size(16)));

// ASCII letters folded; a null text equals nothing.
bool equalsIgnoreCase(const c8* a, const c8* b)
{
	if (!a || !b)
		return false;
	for (;; ++a, ++b)
	{
		c8 ca = *a, cb = *b;
		if (ca >= 'A' && ca <= 'Z')
			ca = (c8)(ca + 32);
		if (cb >= 'A' && cb <= 'Z')
			cb = (c8)(cb + 32);
		if (ca != cb)
			return false;
		if (!ca)
			return true;
	}
}

// Degrees to radians, one step above the float nearest to pi / 180.
const f32 DEGREES_TO_RADIANS = 0.017453294f;

} // namespace

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
	const core::quaternion& rotation, const core::vector3df& scale)
	: ISceneNode(id, position, rotation, scale)
{
	SceneManager = mgr;
	if (parent)
		parent->addChild(this);
	updateAbsolutePosition(false);
}

ISceneNode::ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
	const core::vector3df& scale)
	: Position(position), Rotation(rotation), Scale(scale),
	  TransformedBoundingBox(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f)), Parent(nullptr),
	  ID(id), SceneManager(nullptr), TriangleSelector(nullptr), AutomaticCullingState(EAC_BOX), Options(0),
	  Flags(ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED), Visible(true),
	  DebugDataVisible(0), GameData(nullptr), CameraOffset(0.f), RenderingLayer(0)
{
}

ISceneNode::~ISceneNode()
{
	for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		(*it)->Parent = nullptr;
		(*it)->SceneManager = nullptr;
		(*it)->drop();
	}
	Children.clear();
	if (TriangleSelector)
		TriangleSelector->drop();
}

void ISceneNode::onDelete()
{
	removeBindedAnimators();
	removeAnimators();
}

// --- transformation

void ISceneNode::setPosition(const core::vector3df& position)
{
	Position = position;
	Flags |= ESNF_POSITION_CHANGED;
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
	Rotation = rotation;
	Flags |= ESNF_ROTATION_CHANGED;
}

void ISceneNode::setScale(const core::vector3df& scale)
{
	Scale = scale;
	Flags |= ESNF_SCALE_CHANGED;
}

void ISceneNode::setIsAnimated(u32 flags, bool on)
{
	if (on)
		Flags |= flags;
	else
		Flags &= ~flags;
}

const core::matrix4& ISceneNode::getRelativeTransformation() const
{
	const u32 changedOrAnimated = 0x3F;
	if (!(Flags & changedOrAnimated))
		return RelativeTransformation;

	core::matrix4& m = RelativeTransformation;
	const u32 rotationOrScale = ESNF_SCALE_ANIMATED | ESNF_ROTATION_ANIMATED | ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED;
	if (Flags & rotationOrScale)
	{
		const f32 x = Rotation.X, y = Rotation.Y, z = Rotation.Z, w = Rotation.W;
		const f32 sx = Scale.X, sy = Scale.Y, sz = Scale.Z;
		// a scale within 0.000001 of 1 on every axis counts as none; multiplying by an
		// exact 1 leaves every element as it is, so both cases share one path
		const f32 tolerance = 0.000001f;
		const bool unit = sx + tolerance >= 1.0f && sx - tolerance <= 1.0f && sy + tolerance >= 1.0f &&
			sy - tolerance <= 1.0f && sz + tolerance >= 1.0f && sz - tolerance <= 1.0f;
		const f32 kx = unit ? 1.0f : sx, ky = unit ? 1.0f : sy, kz = unit ? 1.0f : sz;
		f32* e = m.pointer();
		e[0] = (1.0f - 2.0f * y * y - 2.0f * z * z) * kx;
		e[1] = (2.0f * x * y - 2.0f * z * w) * kx;
		e[2] = (2.0f * x * z + 2.0f * y * w) * kx;
		e[3] = 0.0f;
		e[4] = (2.0f * x * y + 2.0f * z * w) * ky;
		e[5] = (1.0f - 2.0f * x * x - 2.0f * z * z) * ky;
		e[6] = (2.0f * y * z - 2.0f * x * w) * ky;
		e[7] = 0.0f;
		e[8] = (2.0f * x * z - 2.0f * y * w) * kz;
		e[9] = (2.0f * y * z + 2.0f * x * w) * kz;
		e[10] = (1.0f - 2.0f * x * x - 2.0f * y * y) * kz;
		e[11] = 0.0f;
		e[15] = 1.0f;
	}
	// only the position changed: the rotation and scale part stays
	f32* e = m.pointer();
	e[12] = Position.X;
	e[13] = Position.Y;
	e[14] = Position.Z;
	Flags &= ~(u32)(ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED);
	return m;
}

core::quaternion ISceneNode::getRotationFromMatrix(const core::matrix4& m)
{
	const f32 t = m[0] + m[5] + m[10];
	core::quaternion q;
	if (t > 0.0f)
	{
		const f32 s = std::sqrt(t + 1.0f);
		const f32 h = 0.5f / s;
		q.set((m[9] - m[6]) * h, (m[2] - m[8]) * h, (m[4] - m[1]) * h, 0.5f * s);
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		const f32 s = std::sqrt(1.0f + m[0] - m[5] - m[10]);
		const f32 h = 0.5f / s;
		q.set(0.5f * s, (m[1] + m[4]) * h, (m[8] + m[2]) * h, (m[9] - m[6]) * h);
	}
	else if (m[5] > m[10])
	{
		const f32 s = std::sqrt(1.0f + m[5] - m[0] - m[10]);
		const f32 h = 0.5f / s;
		q.set((m[1] + m[4]) * h, 0.5f * s, (m[6] + m[9]) * h, (m[2] - m[8]) * h);
	}
	else
	{
		const f32 s = std::sqrt(1.0f + m[10] - m[0] - m[5]);
		const f32 h = 0.5f / s;
		q.set((m[2] + m[8]) * h, (m[6] + m[9]) * h, 0.5f * s, (m[4] - m[1]) * h);
	}
	return q.normalize();
}

core::vector3df ISceneNode::getScaleFromMatrix(const core::matrix4& m)
{
	// the lengths of the first three rows
	return core::vector3df(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]),
		std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]), std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10]));
}

void ISceneNode::setRelativeTransformation(const core::matrix4& m)
{
	setPosition(m.getTranslation());

	setRotation(getRotationFromMatrix(m));
	setScale(getScaleFromMatrix(m));

	// m itself, shear included, stays in use until a component changes
	RelativeTransformation = m;
	Flags &= ~(u32)(ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED);
}

void ISceneNode::setAbsoluteTransformation(const core::matrix4& m)
{
	AbsoluteTransformation = m;
	// the cached world box belongs to the old matrix, so culling must not test it
	Flags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE;
}

void ISceneNode::updateAbsolutePosition(bool updateChildren)
{
	const u32 ownChange = 0xBF;
	const bool changed =
		Parent ? ((Parent->Flags & ESNF_ABSOLUTE_CHANGED) || (Flags & ownChange)) : (Flags & ownChange) != 0;
	if (changed)
	{
		const core::matrix4& r = getRelativeTransformation();
		if (!Parent)
			AbsoluteTransformation = r;
		else
		{
			const core::matrix4& p = Parent->getAbsoluteTransformation();
			if (p.getKnownIdentity())
				AbsoluteTransformation = r;
			else if (r.getKnownIdentity())
				AbsoluteTransformation = p;
			else
			{
				// affine product: the parent's fourth column is taken as (0, 0, 0, 1). Each row
				// of the result is a sum of the parent's rows scaled by the relative row's
				// elements, computed four lanes at a time (the same operations in the same
				// order per element as one at a time; lane 3 is overwritten).
				v4f pr[4];
				std::memcpy(pr, p.pointer(), sizeof(pr));
				const f32* re = r.pointer();
				v4f a[4];
				for (u32 row = 0; row < 4; ++row)
				{
					a[row] = pr[0] * re[4 * row] + pr[1] * re[4 * row + 1] + pr[2] * re[4 * row + 2];
					if (row == 3)
						a[row] += pr[3];
				}
				f32* out = AbsoluteTransformation.pointer();
				std::memcpy(out, a, sizeof(a));
				out[3] = out[7] = out[11] = 0.0f;
				out[15] = 1.0f;
			}
		}
		Flags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE;
		Flags &= ~(u32)ESNF_PARENT_CHANGED;
	}
	if (updateChildren)
		for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
			(*it)->updateAbsolutePosition(true);
}

const core::aabbox3df& ISceneNode::getTransformedBoundingBox() const
{
	if (Flags & ESNF_BOX_STALE)
	{
		// the three axes side by side in the lanes of a column (lane 3 unused): per axis
		// the same products, choices and sums in the same order as one axis at a time
		const core::aabbox3df& b = getBoundingBox();
		v4f col[4];
		std::memcpy(col, AbsoluteTransformation.pointer(), sizeof(col));
		const f32 bmin[3] = {b.minCorner.X, b.minCorner.Y, b.minCorner.Z};
		const f32 bmax[3] = {b.maxCorner.X, b.maxCorner.Y, b.maxCorner.Z};
		v4f lo = col[3], hi = col[3];
		for (u32 j = 0; j < 3; ++j)
		{
			const v4f p = col[j] * bmin[j];
			const v4f q = col[j] * bmax[j];
			const auto less = p < q;
			lo += less ? p : q;
			hi += less ? q : p;
		}
		TransformedBoundingBox.minCorner.set(lo[0], lo[1], lo[2]);
		TransformedBoundingBox.maxCorner.set(hi[0], hi[1], hi[2]);
		Flags &= ~(u32)ESNF_BOX_STALE;
	}
	return TransformedBoundingBox;
}

// --- per frame

// Animators and children may remove this node, any animator or any sibling
// while they run: the walks stand on held copies of the lists (and the node
// holds itself), and skip what left the lists meanwhile.

bool ISceneNode::hasAnimator(const ISceneNodeAnimator* animator) const
{
	for (core::list<ISceneNodeAnimator*>::ConstIterator it = Animators.begin(); it != Animators.end(); ++it)
		if (*it == animator)
			return true;
	return false;
}

void ISceneNode::animateAnimators(u32 timeMs)
{
	const core::HeldList<ISceneNodeAnimator> animators(Animators);
	for (u32 i = 0; i < animators.size(); ++i)
		if (hasAnimator(animators[i]))
			animators[i]->animateNode(this, timeMs);
}

void ISceneNode::animateChildren(u32 timeMs)
{
	const core::HeldList<ISceneNode> children(Children);
	for (u32 i = 0; i < children.size(); ++i)
		if (children[i]->Parent == this)
			children[i]->OnAnimate(timeMs);
}

void ISceneNode::OnAnimate(u32 timeMs)
{
	if (!Visible || (Options & EOPT_NO_ANIMATION))
		return;
	grab();
	animateAnimators(timeMs);
	updateAbsolutePosition(false);
	animateChildren(timeMs);
	Flags &= ~(u32)ESNF_ABSOLUTE_CHANGED;
	drop();
}

void ISceneNode::OnUpdateTime(u32 timeMs)
{
	if (!Visible || (Options & EOPT_NO_ANIMATION))
		return;
	grab();
	{
		const core::HeldList<ISceneNodeAnimator> animators(Animators);
		for (u32 i = 0; i < animators.size(); ++i)
			if (hasAnimator(animators[i]))
				animators[i]->updateTime(timeMs);
	}
	{
		const core::HeldList<ISceneNode> children(Children);
		for (u32 i = 0; i < children.size(); ++i)
			if (children[i]->Parent == this)
				children[i]->OnUpdateTime(timeMs);
	}
	drop();
}

void ISceneNode::OnRegisterSceneNode()
{
	if (!Visible)
		return;
	// a child may animate while it registers (an asset root that animates only when seen)
	const core::HeldList<ISceneNode> children(Children);
	for (u32 i = 0; i < children.size(); ++i)
		if (children[i]->Parent == this)
			children[i]->OnRegisterSceneNode();
}

// --- tree

void ISceneNode::addChild(ISceneNode* child)
{
	if (!child)
		return;
	// the node itself or one of its ancestors would close a cycle every traversal follows
	for (const ISceneNode* n = this; n; n = n->Parent)
		if (n == child)
			return;
	child->grab();
	child->remove();
	Children.push_back(child);
	child->setParent(this);
}

void ISceneNode::setParent(ISceneNode* newParent)
{
	grab();
	remove();
	Parent = newParent;
	Flags |= ESNF_PARENT_CHANGED;
	if (newParent && newParent->SceneManager != SceneManager)
		setSceneManager(newParent->SceneManager);
	drop();
}

void ISceneNode::setSceneManager(ISceneManager* mgr)
{
	SceneManager = Parent ? Parent->SceneManager : mgr;
	for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->setSceneManager(SceneManager);
	onChangedSceneManager();
}

bool ISceneNode::removeChild(ISceneNode* child)
{
	for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		if (*it != child)
			continue;
		child->Parent = nullptr;
		child->SceneManager = nullptr;
		Children.erase(it);
		child->drop();
		return true;
	}
	return false;
}

void ISceneNode::removeAll()
{
	for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		(*it)->Parent = nullptr;
		(*it)->SceneManager = nullptr;
		(*it)->drop();
	}
	Children.clear();
}

void ISceneNode::remove()
{
	if (Parent)
		Parent->removeChild(this);
}

// --- animators

void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	Animators.push_back(animator);
	animator->grab();
	animator->onBind(this);
}

namespace
{

bool removeFromList(core::list<ISceneNodeAnimator*>& list, ISceneNodeAnimator* animator, ISceneNode* node)
{
	for (core::list<ISceneNodeAnimator*>::Iterator it = list.begin(); it != list.end(); ++it)
	{
		if (*it != animator)
			continue;
		list.erase(it);
		animator->onUnbind(node);
		animator->drop();
		return true;
	}
	return false;
}

// Entries leave the list before their hooks run, so a hook that edits the list is harmless.
void removeAllFromList(core::list<ISceneNodeAnimator*>& list, ISceneNode* node)
{
	while (!list.empty())
	{
		core::list<ISceneNodeAnimator*>::Iterator it = list.begin();
		ISceneNodeAnimator* animator = *it;
		list.erase(it);
		animator->onUnbind(node);
		animator->drop();
	}
}

} // namespace

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator) { removeFromList(Animators, animator, this); }

void ISceneNode::removeAnimators() { removeAllFromList(Animators, this); }

void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	for (core::list<ISceneNodeAnimator*>::Iterator it = BindedAnimators.begin(); it != BindedAnimators.end(); ++it)
		if (*it == animator)
			return;
	animator->grab();
	BindedAnimators.push_back(animator);
}

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator)
{
	removeFromList(BindedAnimators, animator, this);
}

void ISceneNode::removeBindedAnimators() { removeAllFromList(BindedAnimators, this); }

// --- settings

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
	if (selector)
		selector->grab();
	if (TriangleSelector)
		TriangleSelector->drop();
	TriangleSelector = selector;
}

void ISceneNode::SetOption(u32 option, bool on)
{
	if (on)
		Options |= option;
	else
		Options &= ~option;
}

void ISceneNode::setIsDebugObject(bool debugObject)
{
	if (debugObject)
		Flags |= ESNF_DEBUG_OBJECT;
	else
		Flags &= ~(u32)ESNF_DEBUG_OBJECT;
}

void ISceneNode::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool on)
{
	for (u32 i = 0; i < getMaterialCount(); ++i)
		if (video::SMaterial* m = getMaterial(i))
			m->setFlag(flag, on);
}

void ISceneNode::setMaterialTexture(u32 layer, video::ITexture* texture)
{
	if (layer > 3)
		return;
	for (u32 i = 0; i < getMaterialCount(); ++i)
		if (video::SMaterial* m = getMaterial(i))
			m->setTexture(layer, texture);
}

void ISceneNode::setMaterialType(video::E_MATERIAL_TYPE type)
{
	for (u32 i = 0; i < getMaterialCount(); ++i)
		if (video::SMaterial* m = getMaterial(i))
			m->setMaterialType(type);
}

// --- searches

ISceneNode* ISceneNode::getSceneNodeFromType(ESCENE_NODE_TYPE type)
{
	if (type == ESNT_ANY || getType() == type)
		return this;
	for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
		if (ISceneNode* found = (*it)->getSceneNodeFromType(type))
			return found;
	return nullptr;
}

void ISceneNode::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out)
{
	if (type == ESNT_ANY || getType() == type)
		out.push_back(this);
	for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->getSceneNodesFromType(type, out);
}

namespace
{

// One depth-first walk for the three text searches; text(node) gives the compared text.
template <class Node, class Text>
Node* findByText(Node* node, const c8* wanted, Text text)
{
	if (!wanted)
		return nullptr;
	if (equalsIgnoreCase(text(node), wanted))
		return node;
	for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
		if (Node* found = findByText<Node>(*it, wanted, text))
			return found;
	return nullptr;
}

} // namespace

ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name)
{
	return findByText<ISceneNode>(this, name, [](const ISceneNode* n) { return n->getName(); });
}

const ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name) const
{
	return findByText<const ISceneNode>(this, name, [](const ISceneNode* n) { return n->getName(); });
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid)
{
	return findByText<ISceneNode>(this, uid, [](const ISceneNode* n) { return n->getUID(); });
}

const ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid) const
{
	return findByText<const ISceneNode>(this, uid, [](const ISceneNode* n) { return n->getUID(); });
}

ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeId)
{
	return findByText<ISceneNode>(this, scopeId, [](const ISceneNode* n) { return n->getScopeID(); });
}

const ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeId) const
{
	return findByText<const ISceneNode>(this, scopeId, [](const ISceneNode* n) { return n->getScopeID(); });
}

// --- attributes

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addVector3d("Position", Position);
	out->addQuaternion("Rotation", Rotation);
	out->addVector3d("Scale", Scale);
	out->addBool("Visible", Visible);
	out->addEnum("AutomaticCulling", getAutomaticCullingName(AutomaticCullingState), AutomaticCullingNames);
	out->addInt("DebugDataVisible", DebugDataVisible);
	out->addBool("IsDebugObject", isDebugObject());
	if (options && options->Flags == 2)
	{
		out->addFloat("Camera Offset", CameraOffset);
		out->addInt("Rendering Layer", RenderingLayer);
	}
}

void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Name = in->getAttributeAsString("Name");
	ID = in->getAttributeAsInt("Id");
	setPosition(in->getAttributeAsVector3d("Position"));

	const wchar_t* rotationType = in->getAttributeTypeString("Rotation");
	if (rotationType && !std::wcscmp(rotationType, L"vector3d"))
	{
		// Euler angles in degrees
		core::vector3df r = in->getAttributeAsVector3d("Rotation");
		setRotation(core::quaternion(r * DEGREES_TO_RADIANS));
	}
	else
		setRotation(in->getAttributeAsQuaternion("Rotation"));

	setScale(in->getAttributeAsVector3d("Scale"));
	Visible = in->getAttributeAsBool("Visible");
	// an unknown name keeps the current value rather than storing -1
	const s32 culling = getAutomaticCullingFromName(in->getAttributeAsEnumeration("AutomaticCulling"));
	if (culling >= 0)
		AutomaticCullingState = (E_CULLING_TYPE)culling;
	DebugDataVisible = in->getAttributeAsInt("DebugDataVisible");
	setIsDebugObject(in->getAttributeAsBool("IsDebugObject"));
	if (options && options->Flags == 2)
	{
		setCameraOffset(in->getAttributeAsFloat("Camera Offset"));
		setRenderingLayer(in->getAttributeAsInt("Rendering Layer"));
	}
	updateAbsolutePosition(false);
}

// --- copying and diagnostics

void ISceneNode::cloneMembers(ISceneNode* from)
{
	Name = from->Name;
	AbsoluteTransformation = from->AbsoluteTransformation;
	RelativeTransformation = from->RelativeTransformation;
	ID = from->ID;
	Position = from->Position;
	Rotation = from->Rotation;
	Scale = from->Scale;
	setTriangleSelector(from->TriangleSelector);
	AutomaticCullingState = from->AutomaticCullingState;
	DebugDataVisible = from->DebugDataVisible;
	Flags = from->Flags;
	Visible = from->Visible;
	SceneManager = nullptr;

	for (core::list<ISceneNode*>::Iterator it = from->Children.begin(); it != from->Children.end(); ++it)
	{
		if (ISceneNode* c = (*it)->clone())
		{
			addChild(c);
			c->drop();
		}
	}
	for (core::list<ISceneNodeAnimator*>::Iterator it = from->Animators.begin(); it != from->Animators.end(); ++it)
	{
		if (ISceneNodeAnimator* a = (*it)->createClone())
		{
			addAnimator(a);
			a->drop();
		}
	}
}

void ISceneNode::LogTree(s32 depth)
{
	const s32 width = 80;
	c8 line[width];
	std::memset(line, ' ', sizeof(line));
	// at depth 80 or more there is no room left: the line keeps one column for its terminator
	const s32 indent = depth < 0 ? 0 : (depth > width - 1 ? width - 1 : depth);
	const c8* uid = getUID();
	const c8* scope = getScopeID();
	std::snprintf(line + indent, (size_t)(width - indent), "%s %s %s", uid ? uid : "", Name.c_str(),
		scope ? scope : "");
	os::Printer::print(line);
	for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
		(*it)->LogTree(depth + 1);
}

} // namespace scene
} // namespace ruv
