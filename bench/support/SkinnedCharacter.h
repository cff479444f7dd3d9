#ifndef KV_BENCH_SUPPORT_SKINNEDCHARACTER_H_INCLUDED
#define KV_BENCH_SUPPORT_SKINNEDCHARACTER_H_INCLUDED

// The skinning benchmarks' character: 60 joints in a three-way tree, 5,000 vertices of
// four weights each, 100 keys on each position, rotation and scale track, keyed so that
// no two keys repeat a value. Built as our skinned mesh, and as an osgAnimation rig with
// the same skeleton, channels and weights, skinned in software (RigTransformSoftware).

#include "engine/core/ruvTypes.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <osg/FrameStamp>
#include <osg/Group>
#include <osgAnimation/RigGeometry>
#include <osgUtil/UpdateVisitor>

namespace kvbench
{

const ruv::u32 kCharacterJoints = 60;
const ruv::u32 kCharacterVertices = 5000;
const ruv::u32 kCharacterWeights = 4;
const ruv::u32 kCharacterKeys = 100;
const ruv::f32 kCharacterFramesPerSecond = 25.f;

//! The character's description. With triangles, its vertices are also joined into a
//! strip of triangles, for drawing; skinning does not look at them.
kvtest::SkinnedMeshDesc character(bool triangles = false);

//! Our mesh of the description, finalised; the caller drops it.
ruv::scene::CSkinnedMesh* buildCharacter(const kvtest::SkinnedMeshDesc& d);

//! The same character as an osgAnimation skeleton and rig under Root, its animation
//! playing in a loop from simulation time 0. The weights are read from our finalised
//! mesh, so that both sides blend the same shares.
struct OsgCharacter
{
	osg::ref_ptr<osg::Group> Root;
	osg::ref_ptr<osgAnimation::RigGeometry> Rig;

	OsgCharacter(const kvtest::SkinnedMeshDesc& d, const ruv::scene::CSkinnedMesh& ours);

	//! Skinned position of vertex v after the last update.
	osg::Vec3 position(ruv::u32 v) const;
};

//! Runs osg update traversals over a graph, one per frame, with simulation time in the
//! character's frames.
struct OsgUpdater
{
	osg::ref_ptr<osg::FrameStamp> Stamp;
	osgUtil::UpdateVisitor Update;

	OsgUpdater();
	void frame(osg::Node* root, ruv::f32 frame);
};

} // namespace kvbench

#endif
