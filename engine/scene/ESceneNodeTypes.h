#ifndef RUV_SCENE_ESCENENODETYPES_H_INCLUDED
#define RUV_SCENE_ESCENENODETYPES_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace scene
{

//! Four characters packed into a node type code, the first in the lowest byte.
constexpr u32 makeNodeTypeCode(c8 a, c8 b, c8 c, c8 d)
{
	return (u32)(u8)a | ((u32)(u8)b << 8) | ((u32)(u8)c << 16) | ((u32)(u8)d << 24);
}

//! What a node answers to getType(); searches compare these integers.
enum ESCENE_NODE_TYPE : u32
{
	ESNT_SCENE_MANAGER = makeNodeTypeCode('s', 'm', 'g', 'r'),
	ESNT_CUBE = makeNodeTypeCode('c', 'u', 'b', 'e'),
	ESNT_SPHERE = makeNodeTypeCode('s', 'p', 'h', 'r'),
	ESNT_TEXT = makeNodeTypeCode('t', 'e', 'x', 't'),
	ESNT_WATER_SURFACE = makeNodeTypeCode('w', 'a', 't', 'r'),
	ESNT_TERRAIN = makeNodeTypeCode('t', 'e', 'r', 'r'),
	ESNT_SKY_BOX = makeNodeTypeCode('s', 'k', 'y', '_'),
	ESNT_SHADOW_VOLUME = makeNodeTypeCode('s', 'h', 'd', 'w'),
	ESNT_OCT_TREE = makeNodeTypeCode('o', 'c', 't', 't'),
	ESNT_MESH = makeNodeTypeCode('m', 'e', 's', 'h'),
	ESNT_LIGHT = makeNodeTypeCode('l', 'g', 'h', 't'),
	ESNT_EMPTY = makeNodeTypeCode('e', 'm', 't', 'y'),
	ESNT_DUMMY_TRANSFORMATION = makeNodeTypeCode('d', 'm', 'm', 'y'),
	ESNT_CAMERA = makeNodeTypeCode('c', 'a', 'm', '_'),
	ESNT_CAMERA_FPS = makeNodeTypeCode('c', 'a', 'm', 'F'),
	ESNT_CAMERA_MAYA = makeNodeTypeCode('c', 'a', 'm', 'M'),
	ESNT_CAMERA_TARGET_TRACKER = makeNodeTypeCode('c', 'a', 'm', 'T'),
	ESNT_BILLBOARD = makeNodeTypeCode('b', 'i', 'l', 'l'),
	ESNT_ANIMATED_MESH = makeNodeTypeCode('a', 'm', 's', 'h'),
	ESNT_PARTICLE_SYSTEM = makeNodeTypeCode('p', 't', 'c', 'l'),
	ESNT_COLLADA_NODE = makeNodeTypeCode('d', 'a', 'e', 'n'),
	ESNT_COLLADA_CAMERA = makeNodeTypeCode('d', 'a', 'e', 'c'),
	ESNT_COLLADA_FORCE = makeNodeTypeCode('d', 'a', 'e', 'f'),
	ESNT_COLLADA_ROOT = makeNodeTypeCode('d', 'a', 'e', 'r'),
	ESNT_COLLADA_MESH = makeNodeTypeCode('d', 'a', 'e', 'm'),
	ESNT_COLLADA_MODULAR_SKIN = makeNodeTypeCode('d', 'a', 'e', 'M'),
	ESNT_COLLADA_PARTICLE_SYSTEM = makeNodeTypeCode('d', 'a', 'e', 'p'),
	ESNT_COLLADA_SKIN_MESH = makeNodeTypeCode('d', 'a', 'e', 's'),
	ESNT_BATCH = makeNodeTypeCode('b', 'a', 's', 'n'),
	ESNT_UNKNOWN = makeNodeTypeCode('u', 'n', 'k', 'n'),
	//! No node's type: in the searches by type it matches every node.
	ESNT_ANY = makeNodeTypeCode('a', 'n', 'y', '_')
};

//! A node's automatic culling test at render registration.
enum E_CULLING_TYPE : s32
{
	EAC_OFF = 0,
	//! The node's world box against the box around the view volume.
	EAC_BOX = 1,
	//! The box test, then the six frustum planes.
	EAC_FRUSTUM_BOX = 2,
	EAC_FRUSTUM_SPHERE = 3,
	EAC_FRUSTUM_BOX_3 = 4,
	//! The box test, then the left, right and far planes.
	EAC_FRUSTUM_3_PLANES = 8
};

//! "false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", then null.
extern const c8* const AutomaticCullingNames[];

//! The attribute text of a culling value. Every value has one: 0 to 3 their own
//! names, the three-plane test "frustum_box_3", and every value that culls
//! nothing (4 included) "false", so that a saved node culls as it did.
const c8* getAutomaticCullingName(s32 culling);
//! The culling value of an attribute text, or -1 for an unknown or null text.
s32 getAutomaticCullingFromName(const c8* name);

//! The components an animator writes straight into a node.
enum ESCENE_NODE_ANIMATION_FLAG : u32
{
	ESNAF_SCALE = 1,
	ESNAF_ROTATION = 2,
	ESNAF_POSITION = 4
};

//! Bits of a node's options word.
enum E_OPTION_FLAG : u32
{
	//! The node and its subtree are skipped by the animation steps.
	EOPT_NO_ANIMATION = 1
};

//! The render passes of a frame, in the order they are drawn (3 is chosen per
//! material, 7 is outside the drawing passes).
enum E_SCENE_NODE_RENDER_PASS : s32
{
	ESNRP_CAMERA = 0,
	ESNRP_LIGHT = 1,
	ESNRP_SKY_BOX = 2,
	ESNRP_AUTOMATIC = 3,
	ESNRP_SOLID = 4,
	ESNRP_SHADOW = 5,
	ESNRP_TRANSPARENT = 6,
	ESNRP_NONE = 7
};

//! The layer value that stands for the node's own rendering layer.
const s32 RENDERING_LAYER_OF_NODE = 0x7FFFFFFF;

} // namespace scene
} // namespace ruv

#endif
