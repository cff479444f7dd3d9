#ifndef RUV_SKINNED_ISKINNED_MESH_H_INCLUDED
#define RUV_SKINNED_ISKINNED_MESH_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/core/vector2d.h"
#include "engine/mesh/IAnimatedMesh.h"

namespace ruv
{
namespace scene
{

class SSkinMeshBuffer;

//! How a key track is read between two keys.
enum E_INTERPOLATION_MODE
{
	//! The value of the key at or after the frame.
	EIM_CONSTANT = 0,
	EIM_LINEAR
};

//! One vertex's share of a joint's motion. Loaders write the first three fields; the
//! mesh fills the rest when it prepares its weights.
struct SSkinWeight
{
	u16 BufferIndex;
	u32 VertexIndex;
	f32 Strength;
	//! The vertex's entry in the mesh's moved flags.
	bool* MovedFlag;
	core::vector3d<f32> StaticPosition;
	core::vector3d<f32> StaticNormal;
};

//! An animated mesh whose vertices follow a tree of key-framed joints by weights. Loaders
//! fill it through the create operations and then call finalize.
class ISkinnedMesh : public IAnimatedMesh
{
public:
	struct SPositionKey
	{
		f32 Frame;
		core::vector3d<f32> Position;
	};

	struct SScaleKey
	{
		f32 Frame;
		core::vector3d<f32> Scale;
	};

	struct SRotationKey
	{
		f32 Frame;
		core::quaternion Rotation;
	};

	//! A joint. Loaders fill the name, the local matrix, the children, the attached
	//! buffers, the keys and the weights, and may set the global inverse matrix.
	struct SJoint
	{
		SJoint()
			: AnimatedScale(0.f, 0.f, 0.f), AnimationSource(0), UsesGlobalSpace(false), PositionHint(-1),
			  ScaleHint(-1), RotationHint(-1), OnPath(false)
		{
		}

		core::stringc Name;
		core::matrix4 LocalMatrix;
		core::array<SJoint*> Children;
		core::array<u32> AttachedBuffers;
		core::array<SPositionKey> PositionKeys;
		core::array<SScaleKey> ScaleKeys;
		core::array<SRotationKey> RotationKeys;
		core::array<SSkinWeight> Weights;
		core::matrix4 GlobalMatrix;
		core::matrix4 GlobalAnimatedMatrix;
		core::matrix4 LocalAnimatedMatrix;
		core::vector3d<f32> AnimatedPosition;
		core::vector3d<f32> AnimatedScale;
		core::quaternion AnimatedRotation;
		core::matrix4 GlobalInverseMatrix;
		//! The joint whose keys drive this one.
		SJoint* AnimationSource;
		//! The local animated matrix is taken as the global one, without the parent's.
		bool UsesGlobalSpace;
		//! Where the last key lookup of each track ended.
		s32 PositionHint;
		s32 ScaleHint;
		s32 RotationHint;
		//! The mesh's own scratch mark: set while its tree walks are below this joint, so
		//! that a child list leading back up the path is not followed.
		bool OnPath;
	};

	virtual u32 getJointCount() const = 0;
	//! Null for an index out of range.
	virtual const c8* getJointName(u32 number) const = 0;
	//! The first joint of exactly that name, or -1.
	virtual s32 getJointNumber(const c8* name) const = 0;
	//! Drives the joints by the keys of the other mesh's joints of the same names; true
	//! when every joint found one.
	virtual bool useAnimationFrom(const ISkinnedMesh* mesh) = 0;
	virtual void updateNormalsWhenAnimating(bool on) = 0;
	virtual void setInterpolationMode(E_INTERPOLATION_MODE mode) = 0;
	//! Samples every joint at the frame, blending the result into the current pose.
	virtual void animateMesh(f32 frame, f32 blend) = 0;
	//! Moves the vertices to the current pose.
	virtual void skinMesh() = 0;
	virtual void convertMeshToTangents() = 0;
	//! Returns the state after the call.
	virtual bool setHardwareSkinning(bool on) = 0;
	virtual core::array<SSkinMeshBuffer*>& getMeshBuffers() = 0;
	virtual core::array<SJoint*>& getAllJoints() = 0;
	virtual const core::array<SJoint*>& getAllJoints() const = 0;
	virtual void finalize() = 0;

	//! The mesh keeps the creation reference of the new buffer.
	virtual SSkinMeshBuffer* createBuffer() = 0;
	virtual SJoint* createJoint(SJoint* parent = 0) = 0;
	//! The records below stay valid until the next record is added to the same joint array.
	virtual SSkinWeight* createWeight(SJoint* joint) = 0;
	virtual SPositionKey* createPositionKey(SJoint* joint) = 0;
	virtual SScaleKey* createScaleKey(SJoint* joint) = 0;
	virtual SRotationKey* createRotationKey(SJoint* joint) = 0;

	virtual bool isStatic() = 0;
};

} // namespace scene
} // namespace ruv

#endif
