#ifndef RUV_LOADERS_IQ3SHADER_H_INCLUDED
#define RUV_LOADERS_IQ3SHADER_H_INCLUDED

// Level shader scripts and entity text: the variables and groups the script
// parser makes of them, the shader record, and the small keyword and number
// readers that the level mesh and the shader scene node share.

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video

namespace scene
{
namespace quake3
{

//! What every lookup of a missing variable gives.
extern const core::stringc ruvEmptyStringc;

//! One setting line: its first word and the rest, lower case.
struct SVariable
{
	core::stringc name;
	core::stringc content;
};

//! The settings of one brace level of one block, in line order.
struct SVarGroup
{
	//! The first variable of that name, or -1.
	s32 getIndex(const c8* name) const;
	//! Its content, or the empty string.
	const core::stringc& get(const c8* name) const;
	//! Whether a variable has this name and this content (whole strings).
	bool hasVariable(const c8* name, const c8* content) const;

	core::array<SVariable> variables;
};

//! The groups of one top-level block: 0 the lines before it, 1 its body, 2... its nested blocks.
struct SVarGroupList : public virtual IReferenceCounted
{
	core::array<SVarGroup> groups;
};

//! A shader, or an entity of a level.
struct SShader
{
	SShader() : ID(0), groupList(nullptr) {}
	bool operator<(const SShader& other) const { return name < other.name; }

	//! Group i, or an empty group when the shader has fewer.
	const SVarGroup& getGroup(u32 i) const;
	u32 getGroupCount() const { return groupList ? groupList->groups.size() : 0; }

	u32 ID;
	core::stringc name;
	SVarGroupList* groupList;
};

//! A wave or modifier in the making while a stage is animated.
struct SModifierFunction
{
	SModifierFunction()
		: modifier(-2), function(-2), waveForm(0), tcgen(8), base(0.f), amplitude(1.f), phase(0.f), frequency(1.f),
		  spread(1.f)
	{
	}

	//! base + wave((time + phase) x frequency) x amplitude.
	f32 evaluate(f32 time) const;

	s32 modifier;
	s32 function;
	s32 waveForm;
	s32 tcgen;
	f32 base;
	f32 amplitude;
	f32 phase;
	f32 frequency;
	f32 spread;
};

//! The blending a stage asks for.
struct SBlendFunc
{
	SBlendFunc() : type(0), modulate(4), param(0.f), isTransparent(false) {}

	s32 type;
	u32 modulate;
	f32 param;
	bool isTransparent;
};

//! The index of the table entry that stands at pos followed by a space or the end
//! (pos then moves past that space), or -2.
s32 isEqual(const core::stringc& text, u32& pos, const c8** list, u32 listSize);
//! A number at pos: "-", digits, then "." digits and an "e" exponent; pos moves past its end.
f32 getAsFloat(const core::stringc& text, u32& pos);
//! A wave word (sine when missing) and base, amplitude, phase and frequency.
void getModifierFunc(SModifierFunction& f, const core::stringc& text, u32& pos);
void getBlendFunc(const core::stringc& text, SBlendFunc& blend);
//! The back-face culling a "cull" value gives: false for "none" and "disable".
bool isDisabled(const core::stringc& text);
//! The depth comparison of a "depthfunc" value.
u32 getDepthFunction(const core::stringc& text);
//! One texture (or null) per space-separated word from pos, each tried as .jpg then .tga.
void getTextures(core::array<video::ITexture*>& textures, const core::stringc& text, u32& pos,
	io::IFileSystem* fileSystem, video::IVideoDriver* driver);

} // namespace quake3
} // namespace scene
} // namespace ruv

#endif
