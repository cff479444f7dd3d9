#ifndef RUV_COLLADA_SCOLLADARECORDS_H_INCLUDED
#define RUV_COLLADA_SCOLLADARECORDS_H_INCLUDED

// The records of a loaded asset image, in the file's own layout. Every field
// that held an address on the 32-bit phone (a "Ref" here) holds the offset of
// its target from the first byte of the loaded image, 0 for none; fields
// filled at load with things that are not records (textures, track handlers)
// hold a 1-based index into the loaded file's side table. Records are read
// only through CResImage, which adds the base and checks the ranges.

#include "engine/core/ruvTypes.h"

#include <cstddef>

namespace ruv
{
namespace collada
{

//! An offset from the start of the loaded image; 0 is null.
typedef u32 Ref;

//! A library: a count and the offset of its first record; records are contiguous.
struct SLibrary
{
	u32 Count;
	Ref Data;
};

struct SCollada
{
	Ref Version;
	//! 0 X, 1 Y, 2 Z.
	u32 UpAxis;
	u32 PostProcessed;
	u32 Word12;
	SLibrary Animations;
	Ref TimedEvents;
	SLibrary AnimationClips;
	SLibrary Cameras;
	SLibrary Lights;
	SLibrary Images;
	SLibrary Effects;
	SLibrary Materials;
	SLibrary Geometries;
	SLibrary Controllers;
	SLibrary Emitters;
	SLibrary Forces;
	SLibrary VisualScenes;
	SLibrary Scene;
};

typedef SLibrary SLibraryAnimationClips;

struct SAnimationClip
{
	Ref Name;
	u32 Start;
	u32 End;
};

//! The timed events of a file: Count distinct times (ascending) and one group
//! of events per time.
struct STimedEvents
{
	u32 Word0;
	u32 Count;
	//! Count s32 milliseconds.
	Ref Times;
	u32 Word12;
	//! Count SEventGroup records.
	Ref Groups;
};

//! The events at one time: Count refs to their texts.
struct SEventGroup
{
	u32 Count;
	Ref Names;
};

struct SSource
{
	u32 Word0;
	u32 Count;
	Ref Values;
};

struct SSampler
{
	u32 Interpolation;
	u32 Input;
	u32 Output;
	u32 InTangent;
	u32 OutTangent;
};

struct SChannel
{
	enum Type : u32
	{
		NONE = 0,
		TRANSLATION = 1,
		ROTATION = 5,
		ROTATION_ANGLE = 9,
		SCALE = 10,
		MORPH_WEIGHT = 14,
		IMAGE_SEQUENCE = 15,
		LIGHT_COLOR = 16,
		VISIBILITY = 20,
		DIFFUSE = 21,
		TRANSPARENCY = 26,
		AMBIENT = 47,
		SPECULAR = 52,
		EMISSIVE = 57,
		TEXTURE_TRANSFORM = 256
	};
	u32 Word0;
	Ref Target;
	u32 ChannelType;
	u8 Sub;
	u8 Pad[3];
};

struct SAnimation
{
	Ref ID;
	u32 SourceCount;
	Ref Sources;
	u32 SamplerCount;
	Ref Samplers;
	u32 Word20;
	Ref Channel;
	u32 TrackHandler;
	u32 Word32;
};

//! The record an image sequence's image points at.
struct SImageSequence
{
	u32 Word0;
	SAnimation Animation;
};

struct SCamera
{
	Ref ID;
	//! 0 perspective, any other value orthographic.
	u32 Projection;
	//! Horizontal field of view in degrees, or horizontal magnification.
	f32 XFovOrMag;
	f32 AspectRatio;
	u32 Words16[2];
	//! "#" and the unique id of the node to look at; empty for none.
	Ref Target;
};

struct SLight
{
	Ref ID;
	u32 Word4;
	//! 0 ambient, 1 point, 2 spot, 3 directional.
	u32 Type;
	//! Bytes red, green, blue, alpha.
	u32 Color;
	f32 Intensity;
	//! Five floats: constant, linear and quadratic attenuation, cone angle, cone falloff.
	Ref Params;
};

struct SImage
{
	Ref ID;
	u32 Word4;
	Ref FileName;
	u32 Sequence;
	//! A single image's texture (side-table index), or the sequence record.
	u32 Texture;
};

//! A colour or a list of textures.
struct SColorOrTexture
{
	u8 Kind;
	u8 Pad[3];
	Ref Value;

	bool isTexture() const { return Kind == 1; }
};

struct STextureEntry
{
	Ref Sampler;
	u32 Word4;
	f32 OffsetU;
	f32 OffsetV;
	f32 Rotation;
	f32 ScaleU;
	f32 ScaleV;
};

struct SEffect
{
	Ref ID;
	u32 Word4;
	SColorOrTexture Ambient;
	SColorOrTexture Diffuse;
	SColorOrTexture Specular;
	SColorOrTexture Emission;
	f32 Shininess;
	SColorOrTexture Param44;
	u32 Word52;
	SColorOrTexture Transparent;
	f32 Transparency;
	u32 Word68;
	u32 DoubleSided;
	u32 SamplerCount;
	Ref Samplers;
	u32 ImageCount;
	Ref Images;
};

struct SMaterial
{
	Ref ID;
	u32 Words[5];
	Ref Effect;
	u32 Additive;
	u32 Color;
	Ref Image1;
	Ref Image2;
	f32 TypeParam;
	u32 Transparent;
	u32 Word52;
	u32 BackFaceCulling;
	u32 FrontFaceCulling;
};

struct SGeometry
{
	Ref ID;
	u32 Word4;
	u32 Skip;
	Ref MeshData;
};

//! The mesh record a geometry points at (its buffers are read by the asset meshes).
struct SMesh
{
	u32 Layout;
	u32 VertexCount;
	Ref Vertices;
	u32 BufferCount;
	Ref Buffers;
	f32 Box[6];
};

//! One mesh-buffer record of a mesh, read by the asset mesh buffers.
struct SMeshBuffer
{
	//! 0 triangle list, 1 triangle strip, 2 line list, 3 line strip, 4 line loop.
	u32 PrimitiveKind;
	u32 Words4[2];
	// source indices, -1 for an absent component
	s8 PositionSource;
	s8 NormalSource;
	u8 Pad14[2];
	s8 TexCoord0Source;
	u8 Pad17[2];
	s8 TexCoord1Source;
	u8 Pad20[2];
	s8 Color0Source;
	u8 Pad23;
	u32 IndexCount;
	Ref Indices;
	s16 FirstVertex;
	//! Inclusive.
	s16 LastVertex;
	f32 Box[6];
};

//! The vertex block of the interleaved layout: per source an offset inside a
//! vertex, a component type and a quantization record.
struct SVertexBlock
{
	u32 VertexSize;
	SLibrary Offsets;
	SLibrary Types;
	//! Refs to SQuantization records (0 for none).
	SLibrary Quantizations;
	Ref Data;
};

//! A source of the separate layout.
struct SVertexSource
{
	u32 Type;
	//! Number of scalar values.
	u32 Count;
	Ref Values;
};

struct SQuantization
{
	f32 Scale[3];
	f32 Offset[3];
};

struct SBillboard
{
	//! 2 turns about the second axis only; anything else orients fully.
	s32 Mode;
	//! 2 faces the camera's viewing plane; anything else the camera's position.
	s32 Facing;
	f32 FirstAxis[3];
	f32 SecondAxis[3];
};

struct SController
{
	enum
	{
		SKIN = 0,
		MORPH = 1
	};
	u32 ControllerType;
	Ref ID;
	Ref Data;
};

struct SMorph
{
	//! "#" and the id of the base geometry or controller.
	Ref Source;
	//! 0 normalized, any other value relative.
	u32 Method;
	u32 Words8[2];
	u32 TargetCount;
	Ref Targets;
	u32 Word24;
	Ref Weights;
};

//! The data of a skin controller.
struct SSkin
{
	//! "#" and the id of the geometry or controller to deform.
	Ref Source;
	f32 BindShape[16];
	s32 JointCount;
	//! JointCount refs to the joints' scope id texts.
	Ref Joints;
	u32 Word76;
	//! 16 floats per joint.
	Ref InverseBindMatrices;
	u32 Word84;
	Ref Weights;
	u32 Word92;
	//! One byte per vertex of the source geometry.
	Ref InfluenceCounts;
	u32 Word100;
	//! Two u16 per influence: joint index, weight index.
	Ref Influences;
	s32 JointBoxCount;
	//! Six floats per joint: minimum and maximum in the joint's space.
	Ref JointBoxes;
};

struct SEmitter
{
	Ref ID;
	u32 Words[35];
};

struct SForce
{
	Ref ID;
	u32 Word4;
	u32 Kind;
	Ref Params;
};

struct SVisualScene
{
	Ref ID;
	Ref Name;
	u32 NodeCount;
	Ref Nodes;
};

struct SNode
{
	Ref ID;
	Ref Name;
	Ref ScopeID;
	f32 Translation[3];
	f32 Rotation[4];
	f32 Scale[3];
	u32 Visibility;
	u32 ChildCount;
	Ref Children;
	u32 InstanceCount;
	Ref Instances;
	Ref UserProperty;
	Ref Billboard;
};

struct SInstanceEntry
{
	enum
	{
		CAMERA = 1,
		CONTROLLER = 2,
		GEOMETRY = 3,
		LIGHT = 4,
		VISUAL_SCENE = 6,
		EMITTER = 9,
		FORCE = 10,
		MODULAR_SKIN = 11
	};
	u32 InstanceType;
	Ref Instance;
};

//! The part every instance record has.
struct SInstance
{
	Ref Word0;
	Ref URL;
};

struct SBinding
{
	Ref FileName;
	Ref URL;
	u32 Index;
	u32 Words[2];
};

struct SInstanceGeometry
{
	Ref FileName;
	Ref URL;
	u32 Word8;
	u32 BindingCount;
	Ref Bindings;
	s32 RenderingLayer;
};

typedef SInstanceGeometry SInstanceController;

struct SInstanceEmitter
{
	Ref FileName;
	Ref URL;
	u32 Word8;
	u32 BindingCount;
	Ref Bindings;
	s32 RenderingLayer;
	//! The emitter's names, handed on unread.
	Ref Names;
};

struct SInstanceModularSkin
{
	s32 CategoryCount;
	//! SModularSkinCategory records.
	Ref Categories;
	//! Added to the category count to size the category slots.
	s32 ExtraCount;
	u32 Words[2];
	s32 RenderingLayer;
};

struct SModularSkinCategory
{
	Ref Name;
	Ref DefaultModule;
	s32 ModuleCount;
	//! SModularSkinModule records.
	Ref Modules;
};

struct SModularSkinModule
{
	u32 Word0;
	//! An SInstanceController whose URL is the module's name.
	Ref Instance;
};

typedef SInstance SInstanceCamera;
typedef SInstance SInstanceLight;
typedef SInstance SInstanceForce;

static_assert(sizeof(SCollada) == 124, "root record");
static_assert(sizeof(SAnimation) == 36 && sizeof(SSource) == 12 && sizeof(SSampler) == 20, "animation records");
static_assert(sizeof(SCamera) == 28 && sizeof(SLight) == 24 && sizeof(SImage) == 20, "library records");
static_assert(sizeof(SEffect) == 92 && sizeof(STextureEntry) == 28 && sizeof(SMaterial) == 64, "material records");
static_assert(sizeof(SMesh) == 44 && sizeof(SMeshBuffer) == 60, "mesh data");
static_assert(sizeof(SVertexBlock) == 32 && sizeof(SVertexSource) == 12 && sizeof(SQuantization) == 24, "vertices");
static_assert(sizeof(SBillboard) == 32, "billboard");
static_assert(offsetof(SMeshBuffer, PositionSource) == 12 && offsetof(SMeshBuffer, TexCoord0Source) == 16 &&
		offsetof(SMeshBuffer, TexCoord1Source) == 19 && offsetof(SMeshBuffer, Color0Source) == 22 &&
		offsetof(SMeshBuffer, IndexCount) == 24 && offsetof(SMeshBuffer, FirstVertex) == 32 &&
		offsetof(SMeshBuffer, Box) == 36,
	"mesh-buffer fields");
static_assert(offsetof(SLight, Intensity) == 16 && offsetof(SCamera, AspectRatio) == 12, "camera and light fields");
static_assert(sizeof(SGeometry) == 16 && sizeof(SController) == 12 && sizeof(SMorph) == 32, "mesh records");
static_assert(sizeof(SEmitter) == 144 && sizeof(SForce) == 16 && sizeof(SVisualScene) == 16, "scene records");
static_assert(sizeof(SNode) == 80 && sizeof(SBinding) == 20 && sizeof(SInstanceGeometry) == 24, "node records");
static_assert(sizeof(SSkin) == 116 && offsetof(SSkin, JointCount) == 68 && offsetof(SSkin, JointBoxes) == 112,
	"skin record");
static_assert(sizeof(SInstanceModularSkin) == 24 && sizeof(SModularSkinCategory) == 16 &&
		sizeof(SModularSkinModule) == 8,
	"modular skin records");
static_assert(sizeof(STimedEvents) == 20 && sizeof(SEventGroup) == 8, "event table");
static_assert(sizeof(SAnimationClip) == 12 && sizeof(SInstanceEntry) == 8, "entries");

} // namespace collada
} // namespace ruv

#endif
