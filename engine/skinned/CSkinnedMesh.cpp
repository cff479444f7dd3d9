#include "engine/skinned/CSkinnedMesh.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvMap.h"
#include "engine/os/os.h"
#include "engine/skinned/CBoneSceneNode.h"
#include "engine/skinned/IAnimatedMeshSceneNode.h"
#include "engine/skinned/SSkinMeshBuffer.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{
const f32 KeyTolerance = 0.000001f;
//! Weights below this share are not applied by software skinning.
const f32 SkinningThreshold = 0.01f;

bool sameValue(const core::vector3d<f32>& a, const core::vector3d<f32>& b)
{
	return core::equals(a.X, b.X, KeyTolerance) && core::equals(a.Y, b.Y, KeyTolerance) &&
		core::equals(a.Z, b.Z, KeyTolerance);
}

bool sameKey(const ISkinnedMesh::SPositionKey& a, const ISkinnedMesh::SPositionKey& b)
{
	return sameValue(a.Position, b.Position);
}
bool sameKey(const ISkinnedMesh::SScaleKey& a, const ISkinnedMesh::SScaleKey& b)
{
	return sameValue(a.Scale, b.Scale);
}
bool sameKey(const ISkinnedMesh::SRotationKey& a, const ISkinnedMesh::SRotationKey& b)
{
	return a.Rotation.X == b.Rotation.X && a.Rotation.Y == b.Rotation.Y && a.Rotation.Z == b.Rotation.Z &&
		a.Rotation.W == b.Rotation.W;
}

//! Drops every middle key of three equal neighbours, then every key whose frame does not
//! rise above the last key kept. Both passes compact in place, in one sweep each.
template <class K>
void cleanTrack(core::array<K>& keys)
{
	u32 n = keys.size();
	if (n > 2)
	{
		// k[w] is the last key kept, k[m] the one under test against k[w] and k[i]
		u32 w = 0;
		u32 m = 1;
		for (u32 i = 2; i < n; ++i)
		{
			if (sameKey(keys[m], keys[w]) && sameKey(keys[i], keys[m]))
				m = i;
			else
			{
				keys[++w] = keys[m];
				m = i;
			}
		}
		keys[++w] = keys[m];
		n = w + 1;
		keys.set_used(n);
	}
	if (n > 1)
	{
		u32 w = 0;
		for (u32 i = 1; i < n; ++i)
			if (keys[w].Frame < keys[i].Frame)
				keys[++w] = keys[i];
		keys.set_used(w + 1);
	}
}

//! Makes a non-empty track start at frame 0 and end at the animation's length.
template <class K>
void fillTrackEnds(core::array<K>& keys, f32 length)
{
	if (keys.empty())
		return;
	if (keys[0].Frame != 0.f)
	{
		K first = keys[0];
		first.Frame = 0.f;
		keys.insert(first, 0);
	}
	if (keys[keys.size() - 1].Frame != length)
	{
		K last = keys[keys.size() - 1];
		last.Frame = length;
		keys.push_back(last);
	}
}

//! The key at or after the frame, tried first at the hint and its successor; -1 when the
//! frame lies after the last key. The hint follows the key found.
template <class K>
s32 findKey(const core::array<K>& keys, f32 frame, s32& hint)
{
	const s32 n = (s32)keys.size();
	if (hint >= 0 && hint < n)
	{
		if (hint > 0 && keys[hint - 1].Frame < frame && frame <= keys[hint].Frame)
			return hint;
		if (hint + 1 < n && keys[hint].Frame < frame && frame <= keys[hint + 1].Frame)
			return ++hint;
	}
	for (s32 i = 0; i < n; ++i)
		if (keys[i].Frame >= frame)
		{
			hint = i;
			return i;
		}
	return -1;
}

//! Which tracks of a sampling gave a value.
enum ESampled
{
	ES_POSITION = 1,
	ES_SCALE = 2,
	ES_ROTATION = 4
};

template <class K>
bool sampleVector(const core::array<K>& keys, core::vector3d<f32> K::*value, f32 frame, s32& hint,
	E_INTERPOLATION_MODE mode, core::vector3d<f32>& out)
{
	if (keys.empty())
		return false;
	const s32 i = findKey(keys, frame, hint);
	if (i < 0)
		return false;
	if (i == 0 || mode == EIM_CONSTANT)
		out = keys[i].*value;
	else if (mode == EIM_LINEAR)
	{
		const K& a = keys[i - 1];
		const K& b = keys[i];
		const f32 d1 = frame - b.Frame;
		const f32 d2 = a.Frame - frame;
		out = b.*value + ((a.*value - b.*value) * (1.f / (d1 + d2))) * d1;
	}
	else
		return false;
	return true;
}

bool sampleRotation(const core::array<ISkinnedMesh::SRotationKey>& keys, f32 frame, s32& hint,
	E_INTERPOLATION_MODE mode, core::quaternion& out)
{
	if (keys.empty())
		return false;
	const s32 i = findKey(keys, frame, hint);
	if (i < 0)
		return false;
	if (i == 0 || mode == EIM_CONSTANT)
		out = keys[i].Rotation;
	else if (mode == EIM_LINEAR)
	{
		const ISkinnedMesh::SRotationKey& a = keys[i - 1];
		const ISkinnedMesh::SRotationKey& b = keys[i];
		const f32 d1 = frame - b.Frame;
		const f32 d2 = a.Frame - frame;
		out.slerp(b.Rotation, a.Rotation, d1 / (d1 + d2));
	}
	else
		return false;
	return true;
}

u32 sampleJoint(f32 frame, const ISkinnedMesh::SJoint* source, E_INTERPOLATION_MODE mode,
	core::vector3d<f32>& position, s32& positionHint, core::vector3d<f32>& scale, s32& scaleHint,
	core::quaternion& rotation, s32& rotationHint)
{
	if (!source)
		return 0;
	u32 got = 0;
	if (sampleVector(source->PositionKeys, &ISkinnedMesh::SPositionKey::Position, frame, positionHint, mode, position))
		got |= ES_POSITION;
	if (sampleVector(source->ScaleKeys, &ISkinnedMesh::SScaleKey::Scale, frame, scaleHint, mode, scale))
		got |= ES_SCALE;
	if (sampleRotation(source->RotationKeys, frame, rotationHint, mode, rotation))
		got |= ES_ROTATION;
	return got;
}

bool hasKeys(const ISkinnedMesh::SJoint* j)
{
	return j && (!j->PositionKeys.empty() || !j->ScaleKeys.empty() || !j->RotationKeys.empty());
}

//! The identity test of the bind pose: the flag, or every element within the tolerance of
//! the identity's, which then sets the flag.
bool isIdentityMatrix(core::matrix4& m)
{
	if (m.getKnownIdentity())
		return true;
	if (!m.isIdentity())
		return false;
	m.setKnownIdentity(true);
	return true;
}

//! Appends a record and returns it; it stays valid until the array grows again.
template <class T>
T* appendRecord(core::array<T>& records, const T& record)
{
	records.push_back(record);
	return &records[records.size() - 1];
}

//! One array per buffer, one value per vertex, each set to value; the outer array is
//! sized once, so it never moves the inner ones afterwards.
template <class T>
void makePerVertex(const core::array<SSkinMeshBuffer*>& buffers, core::array<core::array<T> >& out, T value)
{
	out.reallocate(buffers.size());
	for (u32 b = 0; b < buffers.size(); ++b)
	{
		core::array<T> values;
		const u32 n = buffers[b] ? buffers[b]->getVertexCount() : 0;
		values.set_used(n);
		for (u32 v = 0; v < n; ++v)
			values[v] = value;
		out.push_back(values);
	}
}

//! Removes the weights the predicate rejects, keeping the order of the rest.
template <class Keep>
void keepWeights(core::array<SSkinWeight>& weights, Keep keep)
{
	u32 w = 0;
	for (u32 i = 0; i < weights.size(); ++i)
		if (keep(weights[i]))
		{
			if (w != i)
				weights[w] = weights[i];
			++w;
		}
	weights.set_used(w);
}
} // namespace

CSkinnedMesh::CSkinnedMesh()
	: TargetBuffers(&Buffers), IsAnimated(false), SkinningPrepared(false), AnimationLength(0.f), LastFrame(0.f),
	  UpdateNormals(false), HardwareSkinning(false), Interpolation(EIM_LINEAR),
	  BoundingBox(core::vector3d<f32>(-1.f, -1.f, -1.f), core::vector3d<f32>(1.f, 1.f, 1.f)), MovedFlagsMade(false),
	  AnimationDonor(0)
{
}

CSkinnedMesh::~CSkinnedMesh()
{
	for (u32 i = 0; i < Joints.size(); ++i)
		delete Joints[i];
	for (u32 i = 0; i < Buffers.size(); ++i)
		if (Buffers[i])
			Buffers[i]->drop();
	if (AnimationDonor)
		AnimationDonor->drop();
}

// ---- accessors ----

u32 CSkinnedMesh::getMeshBufferCount() const
{
	return Buffers.size();
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(u32 nr) const
{
	return nr < Buffers.size() ? Buffers[nr] : 0;
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(const video::SMaterial& material) const
{
	for (u32 i = 0; i < Buffers.size(); ++i)
		if (Buffers[i] && Buffers[i]->Material == material)
			return Buffers[i];
	return 0;
}

const core::aabbox3d<f32>& CSkinnedMesh::getBoundingBox() const
{
	return BoundingBox;
}

void CSkinnedMesh::setBoundingBox(const core::aabbox3d<f32>& box)
{
	BoundingBox = box;
}

void CSkinnedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
	for (u32 i = 0; i < Buffers.size(); ++i)
		if (Buffers[i])
			Buffers[i]->Material.setFlag(flag, newvalue);
}

u32 CSkinnedMesh::getFrameCount() const
{
	const f32 frames = std::floor(AnimationLength);
	// a key frame of 1e30 or infinity from a file has no integer: saturate
	if (!(frames > 0.f))
		return 0;
	if (frames >= 2147483648.f)
		return 0x7FFFFFFFu;
	return (u32)(s32)frames;
}

E_ANIMATED_MESH_TYPE CSkinnedMesh::getMeshType() const
{
	return EAMT_SKINNED;
}

u32 CSkinnedMesh::getJointCount() const
{
	return Joints.size();
}

const c8* CSkinnedMesh::getJointName(u32 number) const
{
	return number < Joints.size() ? Joints[number]->Name.c_str() : 0;
}

s32 CSkinnedMesh::getJointNumber(const c8* name) const
{
	if (!name)
		return -1;
	const core::stringc wanted(name);
	for (u32 i = 0; i < Joints.size(); ++i)
		if (Joints[i]->Name == wanted)
			return (s32)i;
	return -1;
}

void CSkinnedMesh::updateNormalsWhenAnimating(bool on)
{
	UpdateNormals = on;
}

void CSkinnedMesh::setInterpolationMode(E_INTERPOLATION_MODE mode)
{
	Interpolation = mode;
}

core::array<SSkinMeshBuffer*>& CSkinnedMesh::getMeshBuffers()
{
	return Buffers;
}

core::array<ISkinnedMesh::SJoint*>& CSkinnedMesh::getAllJoints()
{
	return Joints;
}

const core::array<ISkinnedMesh::SJoint*>& CSkinnedMesh::getAllJoints() const
{
	return Joints;
}

bool CSkinnedMesh::isStatic()
{
	return !IsAnimated;
}

// ---- filling ----

SSkinMeshBuffer* CSkinnedMesh::createBuffer()
{
	SSkinMeshBuffer* buffer = new (EMH_DEFAULT) SSkinMeshBuffer();
	if (buffer)
		Buffers.push_back(buffer);
	return buffer;
}

ISkinnedMesh::SJoint* CSkinnedMesh::createJoint(SJoint* parent)
{
	SJoint* joint = new (EMH_DEFAULT) SJoint();
	if (!joint)
		return 0;
	Joints.push_back(joint);
	if (parent)
		parent->Children.push_back(joint);
	return joint;
}

SSkinWeight* CSkinnedMesh::createWeight(SJoint* joint)
{
	return joint ? appendRecord(joint->Weights, SSkinWeight()) : 0;
}

ISkinnedMesh::SPositionKey* CSkinnedMesh::createPositionKey(SJoint* joint)
{
	const SPositionKey key = {0.f, core::vector3d<f32>(0.f, 0.f, 0.f)};
	return joint ? appendRecord(joint->PositionKeys, key) : 0;
}

ISkinnedMesh::SScaleKey* CSkinnedMesh::createScaleKey(SJoint* joint)
{
	const SScaleKey key = {0.f, core::vector3d<f32>(0.f, 0.f, 0.f)};
	return joint ? appendRecord(joint->ScaleKeys, key) : 0;
}

ISkinnedMesh::SRotationKey* CSkinnedMesh::createRotationKey(SJoint* joint)
{
	const SRotationKey key = {0.f, core::quaternion(0.f, 0.f, 0.f, 1.f)};
	return joint ? appendRecord(joint->RotationKeys, key) : 0;
}

// ---- finalisation ----

void CSkinnedMesh::finalize()
{
	LastFrame = -1.f;

	for (u32 i = 0; i < Buffers.size(); ++i)
		if (Buffers[i])
			Buffers[i]->recalculateBoundingBox();

	if (!Joints.empty() && RootJoints.empty())
	{
		// a root is listed by no joint as a child; marking every child keeps this linear
		for (u32 i = 0; i < Joints.size(); ++i)
			for (u32 c = 0; c < Joints[i]->Children.size(); ++c)
				if (Joints[i]->Children[c])
					Joints[i]->Children[c]->OnPath = true;
		for (u32 i = 0; i < Joints.size(); ++i)
			if (!Joints[i]->OnPath)
				RootJoints.push_back(Joints[i]);
		for (u32 i = 0; i < Joints.size(); ++i)
			for (u32 c = 0; c < Joints[i]->Children.size(); ++c)
				if (Joints[i]->Children[c])
					Joints[i]->Children[c]->OnPath = false;
	}

	for (u32 i = 0; i < Joints.size(); ++i)
		Joints[i]->AnimationSource = Joints[i];

	// made once and sized up front: the weights keep pointers into the inner arrays,
	// which growing the outer one would move
	if (!MovedFlagsMade)
	{
		makePerVertex(Buffers, VertexMovedFlags, false);
		MovedFlagsMade = true;
	}

	checkForAnimation();

	if (IsAnimated)
		for (u32 i = 0; i < Joints.size(); ++i)
			cleanKeys(Joints[i]);

	if (!walkRoots(EW_BIND_POSE))
		os::Printer::log("Skinned Mesh: Joint hierarchy is cyclic or too large, some joints were not visited",
			ELL_WARNING);

	attachBuffers();
	computeBoundingBox();
}

void CSkinnedMesh::cleanKeys(SJoint* joint)
{
	cleanTrack(joint->PositionKeys);
	cleanTrack(joint->ScaleKeys);
	cleanTrack(joint->RotationKeys);
	fillTrackEnds(joint->PositionKeys, AnimationLength);
	fillTrackEnds(joint->ScaleKeys, AnimationLength);
	fillTrackEnds(joint->RotationKeys, AnimationLength);
}

void CSkinnedMesh::attachBuffers()
{
	for (u32 i = 0; i < Joints.size(); ++i)
	{
		const SJoint* joint = Joints[i];
		for (u32 a = 0; a < joint->AttachedBuffers.size(); ++a)
		{
			const u32 k = joint->AttachedBuffers[a];
			// an index naming no buffer is skipped
			if (k < TargetBuffers->size() && (*TargetBuffers)[k])
				(*TargetBuffers)[k]->Transformation = joint->GlobalAnimatedMatrix;
		}
	}
}

void CSkinnedMesh::computeBoundingBox()
{
	bool first = true;
	for (u32 i = 0; i < Buffers.size(); ++i)
	{
		if (!Buffers[i])
			continue;
		core::aabbox3d<f32> box = Buffers[i]->BoundingBox;
		Buffers[i]->Transformation.transformBoxEx(box);
		if (first)
			BoundingBox = box;
		else
			BoundingBox.addInternalBox(box);
		first = false;
	}
	if (first)
	{
		BoundingBox.reset(core::vector3d<f32>(0.f, 0.f, 0.f));
		return;
	}
	const core::vector3d<f32> d = (BoundingBox.maxCorner - BoundingBox.minCorner) * 0.05f;
	BoundingBox.maxCorner += d;
	BoundingBox.minCorner -= d;
}

void CSkinnedMesh::checkForAnimation()
{
	IsAnimated = false;
	for (u32 i = 0; i < Joints.size() && !IsAnimated; ++i)
		IsAnimated = hasKeys(Joints[i]->AnimationSource);
	// a weighted mesh without keys still skins
	for (u32 i = 0; i < Joints.size() && !IsAnimated; ++i)
		IsAnimated = !Joints[i]->Weights.empty();

	if (!IsAnimated)
		return;

	AnimationLength = 0.f;
	for (u32 i = 0; i < Joints.size(); ++i)
	{
		const SJoint* src = Joints[i]->AnimationSource;
		if (!src)
			continue;
		if (!src->PositionKeys.empty() && src->PositionKeys[src->PositionKeys.size() - 1].Frame > AnimationLength)
			AnimationLength = src->PositionKeys[src->PositionKeys.size() - 1].Frame;
		if (!src->ScaleKeys.empty() && src->ScaleKeys[src->ScaleKeys.size() - 1].Frame > AnimationLength)
			AnimationLength = src->ScaleKeys[src->ScaleKeys.size() - 1].Frame;
		if (!src->RotationKeys.empty() && src->RotationKeys[src->RotationKeys.size() - 1].Frame > AnimationLength)
			AnimationLength = src->RotationKeys[src->RotationKeys.size() - 1].Frame;
	}

	// the weights point into the moved flags, which finalize makes
	if (!SkinningPrepared && MovedFlagsMade)
	{
		SkinningPrepared = true;
		prepareWeights();
	}
}

bool CSkinnedMesh::namesVertex(const SSkinWeight& w) const
{
	if (w.BufferIndex >= Buffers.size() || !Buffers[w.BufferIndex] ||
		w.VertexIndex >= Buffers[w.BufferIndex]->getVertexCount())
		return false;
	// buffers added after finalize have no flags
	if (MovedFlagsMade &&
		(w.BufferIndex >= VertexMovedFlags.size() || w.VertexIndex >= VertexMovedFlags[w.BufferIndex].size()))
		return false;
	return true;
}

void CSkinnedMesh::prepareWeights()
{
	for (u32 i = 0; i < Joints.size(); ++i)
	{
		keepWeights(Joints[i]->Weights, [this](SSkinWeight& w) {
			if (namesVertex(w))
				return true;
			if (w.BufferIndex >= Buffers.size())
				os::Printer::log("Skinned Mesh: Weight buffer id too large", ELL_WARNING);
			else
				os::Printer::log("Skinned Mesh: Weight vertex id too large", ELL_WARNING);
			w.BufferIndex = 0;
			w.VertexIndex = 0;
			// without a vertex 0 in buffer 0 the weight has nowhere to go
			return namesVertex(w);
		});
	}

	clearMovedFlags();

	for (u32 i = 0; i < Joints.size(); ++i)
	{
		core::array<SSkinWeight>& weights = Joints[i]->Weights;
		for (u32 k = 0; k < weights.size(); ++k)
		{
			SSkinWeight& w = weights[k];
			w.MovedFlag = &VertexMovedFlags[w.BufferIndex][w.VertexIndex];
			const video::S3DVertex* v = Buffers[w.BufferIndex]->getVertex(w.VertexIndex);
			w.StaticPosition = v->Pos;
			w.StaticNormal = v->Normal;
		}
	}

	normalizeWeights();
}

void CSkinnedMesh::clearMovedFlags()
{
	for (u32 b = 0; b < VertexMovedFlags.size(); ++b)
	{
		core::array<bool>& flags = VertexMovedFlags[b];
		for (u32 v = 0; v < flags.size(); ++v)
			flags[v] = false;
	}
}

void CSkinnedMesh::normalizeWeights()
{
	core::array<core::array<f32> > totals;
	makePerVertex(Buffers, totals, 0.f);

	for (u32 i = 0; i < Joints.size(); ++i)
	{
		keepWeights(Joints[i]->Weights, [this, &totals](const SSkinWeight& w) {
			if (w.Strength <= 0.f)
				return false;
			// a weight naming no vertex counts nowhere
			if (namesVertex(w))
				totals[w.BufferIndex][w.VertexIndex] += w.Strength;
			return true;
		});
	}

	for (u32 i = 0; i < Joints.size(); ++i)
	{
		core::array<SSkinWeight>& weights = Joints[i]->Weights;
		for (u32 k = 0; k < weights.size(); ++k)
		{
			SSkinWeight& w = weights[k];
			if (!namesVertex(w))
				continue;
			const f32 total = totals[w.BufferIndex][w.VertexIndex];
			if (total != 0.f && total != 1.f)
				w.Strength /= total;
		}
	}
}

void CSkinnedMesh::CalculateGlobalMatrices(SJoint* joint, SJoint* parent)
{
	if (!joint)
	{
		if (!parent)
			walkRoots(EW_BIND_POSE);
		return;
	}
	walk(joint, parent, EW_BIND_POSE);
}

void CSkinnedMesh::calculateBindPose(SJoint* joint, SJoint* parent)
{
	if (parent)
		joint->GlobalMatrix = parent->GlobalMatrix * joint->LocalMatrix;
	else
		joint->GlobalMatrix = joint->LocalMatrix;
	joint->LocalAnimatedMatrix = joint->LocalMatrix;
	joint->GlobalAnimatedMatrix = joint->GlobalMatrix;

	// an inverse the loader gave is kept
	if (isIdentityMatrix(joint->GlobalInverseMatrix))
	{
		joint->GlobalInverseMatrix = joint->GlobalMatrix;
		if (!joint->GlobalMatrix.getKnownIdentity())
		{
			core::matrix4 inverse(core::matrix4::CONSTRUCT_NOTHING);
			if (joint->GlobalMatrix.getInverse(inverse))
				joint->GlobalInverseMatrix = inverse;
		}
	}
}

bool CSkinnedMesh::setHardwareSkinning(bool on)
{
	if (on == HardwareSkinning)
		return on;
	// before preparation the static fields hold nothing yet
	if (on && SkinningPrepared)
	{
		for (u32 i = 0; i < Joints.size(); ++i)
		{
			const core::array<SSkinWeight>& weights = Joints[i]->Weights;
			for (u32 k = 0; k < weights.size(); ++k)
			{
				const SSkinWeight& w = weights[k];
				// a weight added after preparation has no bind pose to give back
				if (!w.MovedFlag || !namesVertex(w))
					continue;
				video::S3DVertex* v = Buffers[w.BufferIndex]->getVertex(w.VertexIndex);
				v->Pos = w.StaticPosition;
				v->Normal = w.StaticNormal;
			}
		}
	}
	HardwareSkinning = on;
	return on;
}

void CSkinnedMesh::convertMeshToTangents()
{
	for (u32 b = 0; b < Buffers.size(); ++b)
	{
		SSkinMeshBuffer* buffer = Buffers[b];
		if (!buffer)
			continue;
		buffer->MoveTo_Tangents();

		const u32 count = buffer->Indices.size();
		const u16* idx = buffer->Indices.const_pointer();
		core::array<video::S3DVertexTangents>& v = buffer->TangentVertices;
		const u32 vertexCount = v.size();
		// whole triangles only, and only those whose corners exist
		for (u32 i = 0; i + 2 < count; i += 3)
		{
			const u32 a = idx[i], c1 = idx[i + 1], c2 = idx[i + 2];
			if (a >= vertexCount || c1 >= vertexCount || c2 >= vertexCount)
				continue;
			calculateTangents(v[a].Normal, v[a].Tangent, v[a].Binormal, v[a].Pos, v[c1].Pos, v[c2].Pos, v[a].TCoords,
				v[c1].TCoords, v[c2].TCoords);
			calculateTangents(v[c1].Normal, v[c1].Tangent, v[c1].Binormal, v[c1].Pos, v[c2].Pos, v[a].Pos,
				v[c1].TCoords, v[c2].TCoords, v[a].TCoords);
			calculateTangents(v[c2].Normal, v[c2].Tangent, v[c2].Binormal, v[c2].Pos, v[a].Pos, v[c1].Pos,
				v[c2].TCoords, v[a].TCoords, v[c1].TCoords);
		}
	}
}

void CSkinnedMesh::calculateTangents(core::vector3d<f32>& normal, core::vector3d<f32>& tangent,
	core::vector3d<f32>& binormal, const core::vector3d<f32>& vt1, const core::vector3d<f32>& vt2,
	const core::vector3d<f32>& vt3, const core::vector2d<f32>& tc1, const core::vector2d<f32>& tc2,
	const core::vector2d<f32>& tc3)
{
	const core::vector3d<f32> e1 = vt1 - vt2;
	const core::vector3d<f32> e2 = vt3 - vt1;

	normal = e1.crossProduct(e2);
	normal.normalize();

	binormal = e1 * (tc3.X - tc1.X) - e2 * (tc1.X - tc2.X);
	binormal.normalize();

	tangent = e1 * (tc3.Y - tc1.Y) - e2 * (tc1.Y - tc2.Y);
	tangent.normalize();

	// a mirrored mapping turns the frame around
	if (binormal.crossProduct(tangent).dotProduct(normal) < 0.f)
	{
		tangent *= -1.f;
		binormal *= -1.f;
	}
}

// ---- sampling and skinning ----

void CSkinnedMesh::getFrameData(f32 frame, SJoint* joint, core::vector3d<f32>& position, s32& positionHint,
	core::vector3d<f32>& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint)
{
	if (!joint)
		return;
	sampleJoint(frame, joint->AnimationSource, Interpolation, position, positionHint, scale, scaleHint, rotation,
		rotationHint);
}

void CSkinnedMesh::animateMesh(f32 frame, f32 blend)
{
	if (!IsAnimated || frame == LastFrame)
		return;
	LastFrame = frame;
	if (blend <= 0.f)
		return;

	for (u32 i = 0; i < Joints.size(); ++i)
	{
		SJoint* joint = Joints[i];
		core::vector3d<f32> position = joint->AnimatedPosition;
		core::vector3d<f32> scale = joint->AnimatedScale;
		core::quaternion rotation = joint->AnimatedRotation;
		const u32 got = sampleJoint(frame, joint->AnimationSource, Interpolation, position, joint->PositionHint,
			scale, joint->ScaleHint, rotation, joint->RotationHint);

		if (blend == 1.f)
		{
			joint->AnimatedPosition = position;
			joint->AnimatedScale = scale;
			joint->AnimatedRotation = rotation;
			continue;
		}
		// a track that gave nothing keeps the old value exactly
		if (got & ES_POSITION)
			joint->AnimatedPosition += (position - joint->AnimatedPosition) * blend;
		if (got & ES_SCALE)
			joint->AnimatedScale += (scale - joint->AnimatedScale) * blend;
		if (got & ES_ROTATION)
		{
			const core::quaternion old = joint->AnimatedRotation;
			joint->AnimatedRotation.slerp(old, rotation, blend);
		}
	}

	buildAll_LocalAnimatedMatrices();
}

void CSkinnedMesh::buildAll_LocalAnimatedMatrices()
{
	for (u32 i = 0; i < Joints.size(); ++i)
	{
		SJoint* joint = Joints[i];
		if (!hasKeys(joint->AnimationSource))
		{
			joint->LocalAnimatedMatrix = joint->LocalMatrix;
			continue;
		}
		joint->AnimatedRotation.getTransposedMatrix(joint->LocalAnimatedMatrix);
		f32* m = joint->LocalAnimatedMatrix.pointer();
		m[12] = joint->AnimatedPosition.X;
		m[13] = joint->AnimatedPosition.Y;
		m[14] = joint->AnimatedPosition.Z;
		joint->UsesGlobalSpace = false;
		// only the joint's own scale keys switch scaling on, not its source's
		if (!joint->ScaleKeys.empty())
			joint->LocalAnimatedMatrix.postScale(joint->AnimatedScale);
	}
}

void CSkinnedMesh::buildAll_GlobalAnimatedMatrices(SJoint* joint, SJoint* parent)
{
	if (!joint)
		walkRoots(EW_ANIMATED);
	else
		walk(joint, parent, EW_ANIMATED);
}

void CSkinnedMesh::skinMesh()
{
	if (!IsAnimated)
		return;
	buildAll_GlobalAnimatedMatrices(0, 0);
	if (HardwareSkinning)
		return;

	attachBuffers();

	// weights are only usable once prepared
	if (SkinningPrepared)
	{
		clearMovedFlags();
		walkRoots(EW_SKIN);
	}

	for (u32 i = 0; i < TargetBuffers->size(); ++i)
		if ((*TargetBuffers)[i])
			(*TargetBuffers)[i]->setDirty(EBT_VERTEX);
}

void CSkinnedMesh::SkinJoint(SJoint* joint, SJoint* parent)
{
	if (joint)
		walk(joint, parent, EW_SKIN);
}

void CSkinnedMesh::skinWeights(SJoint* joint)
{
	if (joint->Weights.empty())
		return;
	const core::matrix4 m = joint->GlobalAnimatedMatrix * joint->GlobalInverseMatrix;
	const core::array<SSkinWeight>& weights = joint->Weights;
	for (u32 k = 0; k < weights.size(); ++k)
	{
		const SSkinWeight& w = weights[k];
		// a weight added after preparation was never checked
		if (w.Strength < SkinningThreshold || !w.MovedFlag)
			continue;
		core::vector3d<f32> p;
		m.transformVect(p, w.StaticPosition);
		video::S3DVertex* v = (*TargetBuffers)[w.BufferIndex]->getVertex(w.VertexIndex);
		if (!*w.MovedFlag)
		{
			*w.MovedFlag = true;
			v->Pos = p * w.Strength;
			if (UpdateNormals)
			{
				core::vector3d<f32> n;
				m.rotateVect(n, w.StaticNormal);
				v->Normal = n * w.Strength;
			}
		}
		else
		{
			v->Pos += p * w.Strength;
			if (UpdateNormals)
			{
				core::vector3d<f32> n;
				m.rotateVect(n, w.StaticNormal);
				v->Normal += n * w.Strength;
			}
		}
	}
}

// ---- tree walks ----

void CSkinnedMesh::visit(SJoint* joint, SJoint* parent, EWalk what)
{
	switch (what)
	{
	case EW_BIND_POSE:
		calculateBindPose(joint, parent);
		break;
	case EW_ANIMATED:
		if (!parent || joint->UsesGlobalSpace)
			joint->GlobalAnimatedMatrix = joint->LocalAnimatedMatrix;
		else
			joint->GlobalAnimatedMatrix = parent->GlobalAnimatedMatrix * joint->LocalAnimatedMatrix;
		break;
	case EW_SKIN:
		skinWeights(joint);
		break;
	}
}

u32 CSkinnedMesh::walkBudget() const
{
	const u64 visits = (u64)limits::MaxJointVisitsPerJoint * ((u64)Joints.size() + 1);
	return visits > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)visits;
}

bool CSkinnedMesh::walkRoots(EWalk what)
{
	// one budget for all roots, which may share their subtrees
	u32 budget = walkBudget();
	bool complete = true;
	for (u32 i = 0; i < RootJoints.size(); ++i)
		if (RootJoints[i] && !walk(RootJoints[i], 0, what, budget))
			complete = false;
	return complete;
}

bool CSkinnedMesh::walk(SJoint* joint, SJoint* parent, EWalk what)
{
	u32 budget = walkBudget();
	return walk(joint, parent, what, budget);
}

bool CSkinnedMesh::walk(SJoint* joint, SJoint* parent, EWalk what, u32& budget)
{
	// input graphs can be cyclic or 65,535 deep: no recursion, and no return to a joint
	// already on the path
	if (joint->OnPath || budget == 0)
		return false;
	bool complete = true;

	visit(joint, parent, what);
	--budget;
	WalkStack.set_used(0);
	SWalkFrame top = {joint, 0};
	WalkStack.push_back(top);
	joint->OnPath = true;

	while (!WalkStack.empty())
	{
		SWalkFrame& frame = WalkStack[WalkStack.size() - 1];
		SJoint* current = frame.Joint;
		if (frame.NextChild >= current->Children.size())
		{
			current->OnPath = false;
			WalkStack.set_used(WalkStack.size() - 1);
			continue;
		}
		SJoint* child = current->Children[frame.NextChild++];
		if (!child)
			continue;
		if (child->OnPath || budget == 0)
		{
			complete = false;
			continue;
		}
		visit(child, current, what);
		--budget;
		SWalkFrame next = {child, 0};
		WalkStack.push_back(next); // frame is not used past this point: the push may move it
		child->OnPath = true;
	}
	return complete;
}

// ---- borrowing animation ----

IMesh* CSkinnedMesh::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	(void)detailLevel;
	(void)startFrameLoop;
	(void)endFrameLoop;
	if (frame == -1)
		return this;
	animateMesh((f32)frame, 1.f);
	buildAll_LocalAnimatedMatrices();
	buildAll_GlobalAnimatedMatrices(0, 0);
	skinMesh();
	return this;
}

bool CSkinnedMesh::useAnimationFrom(const ISkinnedMesh* mesh)
{
	if (!mesh)
		return false;

	// the borrowed tracks live in the other mesh: keep it alive while they are used
	if (mesh != this)
		mesh->grab();
	if (AnimationDonor)
		AnimationDonor->drop();
	AnimationDonor = mesh != this ? mesh : 0;

	// the last joint of a name wins, as a scan in order would find it
	const core::array<SJoint*>& theirs = mesh->getAllJoints();
	core::map<core::stringc, SJoint*> byName;
	for (u32 i = 0; i < theirs.size(); ++i)
	{
		if (!theirs[i])
			continue;
		if (core::map<core::stringc, SJoint*>::Node* n = byName.find(theirs[i]->Name))
			n->setValue(theirs[i]);
		else
			byName.insert(theirs[i]->Name, theirs[i]);
	}

	bool allMatched = true;
	for (u32 i = 0; i < Joints.size(); ++i)
	{
		SJoint* joint = Joints[i];
		joint->AnimationSource = 0;
		if (joint->Name.size() == 0)
		{
			allMatched = false;
			continue;
		}
		if (core::map<core::stringc, SJoint*>::Node* n = byName.find(joint->Name))
			joint->AnimationSource = n->getValue();
		else
			allMatched = false;
	}

	checkForAnimation();
	return allMatched;
}

void CSkinnedMesh::createJoints(core::array<IBoneSceneNode*>& nodes, IAnimatedMeshSceneNode* meshNode,
	ISceneManager* manager)
{
	// entry i must be the node of joint i
	if (!nodes.empty())
		return;
	const u32 n = Joints.size();
	nodes.reallocate(n);
	for (u32 i = 0; i < n; ++i)
		nodes.push_back(new (EMH_DEFAULT) CBoneSceneNode(nullptr, manager, 0, i, Joints[i]->Name.c_str()));

	// the parent of joint i is the lowest-indexed other joint that lists it as a child
	std::unordered_map<const SJoint*, u32> index;
	index.reserve(n);
	for (u32 i = 0; i < n; ++i)
		index.emplace(Joints[i], i);
	std::vector<u32> parent(n, n);
	for (u32 j = 0; j < n; ++j)
	{
		const core::array<SJoint*>& children = Joints[j]->Children;
		for (u32 c = 0; c < children.size(); ++c)
		{
			std::unordered_map<const SJoint*, u32>::const_iterator it = index.find(children[c]);
			if (it != index.end() && it->second != j && parent[it->second] == n)
				parent[it->second] = j;
		}
	}

	for (u32 i = 0; i < n; ++i)
	{
		IBoneSceneNode* node = nodes[i];
		if (!node)
			continue;
		ISceneNode* want = parent[i] < n ? static_cast<ISceneNode*>(nodes[parent[i]]) : meshNode;
		if (want)
			want->addChild(node);
		// a joint cycle makes the scene graph refuse the link: hang the bone under the mesh node
		if (meshNode && node->getParent() != want)
			meshNode->addChild(node);
	}
}

void CSkinnedMesh::transferJointsToMesh(const core::array<IBoneSceneNode*>& nodes)
{
	const u32 n = core::min_(Joints.size(), nodes.size());
	for (u32 i = 0; i < n; ++i)
	{
		IBoneSceneNode* node = nodes[i];
		if (!node)
			continue;
		SJoint* joint = Joints[i];
		node->getRotation().getTransposedMatrix(joint->LocalAnimatedMatrix);
		f32* m = joint->LocalAnimatedMatrix.pointer();
		const core::vector3df& p = node->getPosition();
		m[12] = p.X;
		m[13] = p.Y;
		m[14] = p.Z;
		joint->PositionHint = node->PositionHint;
		joint->ScaleHint = node->ScaleHint;
		joint->RotationHint = node->RotationHint;
		joint->UsesGlobalSpace = node->getSkinningSpace() == EBSS_GLOBAL;
	}
	LastFrame = -1.f;
}

void CSkinnedMesh::transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& nodes)
{
	const u32 n = core::min_(Joints.size(), nodes.size());
	for (u32 i = 0; i < n; ++i)
	{
		const IBoneSceneNode* node = nodes[i];
		if (!node)
			continue;
		Joints[i]->PositionHint = node->PositionHint;
		Joints[i]->ScaleHint = node->ScaleHint;
		Joints[i]->RotationHint = node->RotationHint;
	}
}

void CSkinnedMesh::recoverJointsFromMesh(core::array<IBoneSceneNode*>& nodes)
{
	const u32 n = core::min_(Joints.size(), nodes.size());
	for (u32 i = 0; i < n; ++i)
	{
		IBoneSceneNode* node = nodes[i];
		if (!node)
			continue;
		const SJoint* joint = Joints[i];
		const core::matrix4& m = joint->LocalAnimatedMatrix;
		node->setPosition(core::vector3df(m[12], m[13], m[14]));
		node->setRotation(IBoneSceneNode::rotationOfMatrix(m));
		node->PositionHint = joint->PositionHint;
		node->ScaleHint = joint->ScaleHint;
		node->RotationHint = joint->RotationHint;
	}
}

} // namespace scene
} // namespace ruv
