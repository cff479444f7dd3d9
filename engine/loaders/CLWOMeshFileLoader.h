#ifndef RUV_LOADERS_CLWOMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CLWOMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/scene/IMeshLoader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io
namespace video
{
class ITexture;
class SColor;
} // namespace video

namespace scene
{

class ISceneManager;
class SMesh;
struct tLWOMaterial;
struct tLWOUVSet;

//! The reader of LightWave objects (LWOB, LWLO and LWO2): points, polygons, surfaces with
//! their textures, UV maps and clips, one buffer per surface. Not registered by the scene
//! manager: an application adds it with addExternalMeshLoader.
class CLWOMeshFileLoader : public IMeshLoader
{
public:
	CLWOMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~CLWOMeshFileLoader() override;

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	class Cursor;

	bool readFileHeader(Cursor& in);
	void readChunks(Cursor& in);
	void readObj1(Cursor& in);
	void readObj2(Cursor& in);
	void readTagMapping(Cursor& in);
	void readVertexMapping(Cursor& in);
	void readClip(Cursor& in);
	void readMat(Cursor& in);
	u32 readVX(Cursor& in, u32& index);
	u32 readVec(Cursor& in, core::vector3df& v);
	core::vector2df uvOf(u32 set, u32 point) const;
	u32 readColor(Cursor& in, video::SColor& c);
	u32 readString(Cursor& in, core::stringc& text);
	video::ITexture* loadTexture(const core::stringc& name);
	void addFan(tLWOMaterial& material, u32 first, u32 count);
	void buildPolygons();
	u32 polygonCount() const;
	void clear();

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	io::IReadFile* File;
	SMesh* Mesh;
	std::vector<core::vector3df> Points;
	//! The polygons' point numbers one after the other; polygon i has those from
	//! PolygonStarts[i] to PolygonStarts[i + 1], so PolygonStarts holds one more entry.
	std::vector<u32> PolygonPoints;
	std::vector<u32> PolygonStarts;
	std::vector<u16> MaterialMapping;
	std::map<std::string, u32> TextureCoordinateMap;
	std::vector<tLWOUVSet> TCoords;
	//! How many more UV pairs the file may still have held in full lists (see readVertexMapping).
	size_t UVBudget;
	std::vector<std::unique_ptr<tLWOMaterial>> Materials;
	std::vector<core::stringc> Images;
	u8 FormatVersion;
	bool WarnedIndexCut;
};

} // namespace scene
} // namespace ruv

#endif
