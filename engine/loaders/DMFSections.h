#ifndef RUV_LOADERS_DMFSECTIONS_H_INCLUDED
#define RUV_LOADERS_DMFSECTIONS_H_INCLUDED

// The lines of a DMF map and the readers that turn its sections into records.
// Every count and position read from the file is checked against the lines
// there are: nothing outside the lines or the caller's arrays is touched.

#include "engine/core/ruvString.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

#include <vector>

namespace ruv
{
namespace scene
{

//! An ordered list of lines or fields. Reading past either end gives the empty text.
class StringList
{
public:
	void Add(const core::stringc& text) { Items.push_back(text); }
	//! Room for n items: the strings are copied, not moved, when the list grows.
	void reserve(size_t n) { Items.reserve(n); }
	s32 size() const { return (s32)Items.size(); }
	const core::stringc& operator[](s32 i) const;

private:
	std::vector<core::stringc> Items;
};

struct dmfHeader
{
	core::stringc dmfName;
	f32 dmfVersion = 0.f;
	video::SColor dmfAmbient;
	f32 dmfShadow = 0.f;
	s32 numObjects = 0;
	s32 numMaterials = 0;
	s32 numVertices = 0;
	s32 numFaces = 0;
	s32 numLights = 0;
	s32 numWatVertices = 0;
	s32 numWatFaces = 0;
};

struct dmfMaterial
{
	s32 materialID = 0;
	s32 textureLayers = 0;
	s32 textureFlag = 0;
	s32 lightmapFlag = 0;
	s32 textureBlend = 0;
	core::stringc textureName;
	core::stringc lightmapName;
};

struct dmfVert
{
	core::vector3df pos;
	core::vector2df tc;
	core::vector2df lc;
};

struct dmfFace
{
	s32 firstVert = 0;
	s32 numVerts = 0;
	s32 materialID = 0;
};

struct dmfLight
{
	core::vector3df pos;
	video::SColorf diffuseColor;
	video::SColorf specularColor;
	f32 radius = 0.f;
};

//! One water object: its faces in the water face array and the wave settings that
//! follow its name on its header line.
struct dmfWaterPlane
{
	s32 waterID = 0;
	s32 numFaces = 0;
	s32 firstFace = 0;
	f32 waveHeight = 0.f;
	f32 waveSpeed = 0.f;
	f32 waveLength = 0.f;
};

//! The pieces of text between the delimiter's first character, each trimmed of
//! blanks and line ends; a delimiter at the very end adds no empty piece.
StringList SubdivideString(const core::stringc& text, const core::stringc& delimiter);
//! Hexadecimal text as a number; 0 when nothing can be read.
s32 axtoi(const c8* text);

//! False for a map that is not one, an old version, or counts reaching past its lines.
bool GetDMFHeader(const StringList& lines, dmfHeader& header);
bool GetDMFMaterials(const StringList& lines, std::vector<dmfMaterial>& materials, s32 materialCount,
	bool keepLightmapDirs);
//! Fills the caller's arrays, sized from the header's counts, and never writes past them.
bool GetDMFVerticesFaces(const StringList& lines, std::vector<dmfVert>& vertices, std::vector<dmfFace>& faces);
bool GetDMFLights(const StringList& lines, std::vector<dmfLight>& lights);
bool GetDMFWaterPlanes(const StringList& lines, std::vector<dmfWaterPlane>& planes, std::vector<dmfVert>& vertices,
	std::vector<dmfFace>& faces);
bool GetDMFWaterMaterials(const StringList& lines, std::vector<dmfMaterial>& materials, s32 count);

} // namespace scene
} // namespace ruv

#endif
