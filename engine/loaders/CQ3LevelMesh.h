#ifndef RUV_LOADERS_CQ3LEVELMESH_H_INCLUDED
#define RUV_LOADERS_CQ3LEVELMESH_H_INCLUDED

#include "engine/loaders/IQ3LevelMesh.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/video/S3DVertex.h"

#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ruv
{
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene
{

class ISceneManager;
class SMesh;

//! A level read from a ".bsp" file, with the shader scripts it names.
class CQ3LevelMesh : public IQ3LevelMesh
{
public:
	//! Keeps a reference on the file system and on the scene manager's driver; none on the scene manager.
	CQ3LevelMesh(io::IFileSystem* fs, ISceneManager* smgr);
	~CQ3LevelMesh() override;

	//! Reads the level; false (with a logged error) for a file that is not one.
	bool loadFile(io::IReadFile* file);

	u32 getMeshBufferCount() const override { return 0; }
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return nullptr; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override { return nullptr; }
	const core::aabbox3d<f32>& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3d<f32>& box) override;
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override {}

	u32 getFrameCount() const override { return 1; }
	//! Mesh 0, 1 or 2 by frame number; no reference is added.
	IMesh* getMesh(s32 frameInMs, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_BSP; }

	void releaseMesh(s32 index) override;
	const quake3::SShader* getShader(const c8* name, bool isFileName = true) override;
	const quake3::SShader* getShader(u32 index) const override;
	core::array<quake3::SShader>& getEntityList() override;

	void setHardwareMappingHint(E_HARDWARE_MAPPING hint) {}
	void setDirty() {}

	//! The file's records, as laid out there.
	struct tBSPLump
	{
		s32 offset;
		s32 length;
	};
	struct tBSPTexture
	{
		c8 strName[65];
		s32 flags;
		s32 contents;
	};
	struct tBSPVertex
	{
		f32 vPosition[3];
		f32 vTextureCoord[2];
		f32 vLightmapCoord[2];
		f32 vNormal[3];
		u8 color[4];
	};
	struct tBSPFace
	{
		s32 textureID;
		s32 effect;
		s32 type;
		s32 vertexIndex;
		s32 numOfVerts;
		s32 meshVertIndex;
		s32 numMeshVerts;
		s32 lightmapID;
		s32 size[2];
	};

	//! A texture record made into a texture and a shader index.
	struct STexShader
	{
		video::ITexture* Texture;
		s32 ShaderID;
	};

	//! The working vertex of patch tesselation, in double precision.
	struct S3DVertex2TCoords_64
	{
		f64 Pos[3];
		f64 Normal[3];
		f32 Color[4];
		f64 TCoords[2];
		f64 TCoords2[2];

		S3DVertex2TCoords_64 getInterpolated_quadratic(const S3DVertex2TCoords_64& v2,
			const S3DVertex2TCoords_64& v3, f64 d) const;
		void copyto(video::S3DVertex2TCoords& dest) const;
	};

	//! Turns one 3 by 3 patch into a grid of (level + 1)^2 vertices.
	struct SBezier
	{
		SBezier() : Patch(nullptr) {}
		void tesselate(s32 level);

		SMeshBufferLightMap* Patch;
		S3DVertex2TCoords_64 control[9];
		std::vector<S3DVertex2TCoords_64> column[3];
	};

private:
	typedef void (CQ3LevelMesh::*ParserCallback)(quake3::SVarGroupList*& grouplist);

	//! Records of a lump that lie at least partly inside the file; zero for a damaged entry.
	u32 lumpRecordCount(const tBSPLump& lump, u32 recordSize) const;

	void loadTextures(tBSPLump* l, io::IReadFile* file);
	void loadLightmaps(tBSPLump* l, io::IReadFile* file);
	void loadVerts(tBSPLump* l, io::IReadFile* file);
	void loadFaces(tBSPLump* l, io::IReadFile* file);
	void loadEntities(tBSPLump* l, io::IReadFile* file);
	void loadMeshVerts(tBSPLump* l, io::IReadFile* file);
	void loadShaders(tBSPLump* l, io::IReadFile* file);

	void loadTextures2();
	void constructMesh2(u64 fileSize);
	void cleanMeshes();
	void calcBoundingBoxes();

	void copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, s32 vertexcolor) const;
	void copy(S3DVertex2TCoords_64* dest, const tBSPVertex* source, s32 vertexcolor) const;
	//! Vertices a patch face adds, or -1 when its grid is unusable.
	s64 patchVertexCount(const tBSPFace& face) const;
	void createCurvedSurface2(SMeshBufferLightMap* meshBuffer, s32 faceIndex, s32 patchTesselation, s32 storevertexcolor);

	s32 setShaderMaterial(video::SMaterial& material, const tBSPFace* face) const;
	//! What faces take from a shader's settings, read once per shader.
	struct SShaderLook
	{
		bool cullDisabled = false;
		bool noLightmap = false;
		bool depthWrite[2] = {false, false};
		quake3::SBlendFunc blend[2];
		//! The "map" of the first two stages, and the first one's without its ending.
		const core::stringc* map[2] = {nullptr, nullptr};
		core::stringc mapStem;
		//! The texture of the second stage's map list, once looked for.
		bool stageTextureFound = false;
		video::ITexture* stageTexture = nullptr;
	};
	SShaderLook& shaderLook(const quake3::SShader& shader) const;

	void InitShader();
	void ReleaseShader();
	//! The first shader read of that name, or null.
	const quake3::SShader* findLoadedShader(const core::stringc& name);
	void ReleaseEntity();
	void scriptcallback_shader(quake3::SVarGroupList*& grouplist);
	void scriptcallback_entity(quake3::SVarGroupList*& grouplist);

	void parser_parse(const void* data, u32 size, ParserCallback callback);
	void parser_nextToken();

	io::IFileSystem* FileSystem;
	ISceneManager* SceneManager;
	video::IVideoDriver* Driver;

	core::stringc LevelName;
	tBSPLump Lumps[17];
	//! The whole file while it is read.
	std::vector<u8> FileBytes;

	std::vector<tBSPTexture> Textures;
	std::vector<tBSPVertex> Vertices;
	std::vector<s32> MeshVerts;
	std::vector<tBSPFace> Faces;
	std::vector<u8> LightMaps;
	u32 NumLightMaps;

	SMesh* Mesh[3];
	std::vector<STexShader> Tex;
	std::vector<video::ITexture*> Lightmap;
	s32 PatchTesselation;
	SBezier Bezier;

	core::array<quake3::SShader> Entity;
	//! A deque keeps the records in place, so a pointer from getShader stays valid when more scripts are read.
	std::deque<quake3::SShader> Shaders;
	std::set<core::stringc> ShaderFiles;
	//! The first shader of each name among the first ShadersIndexed, so that a level of
	//! many textures does not walk every shader read once per texture.
	std::unordered_map<std::string, u32> ShaderByName;
	u32 ShadersIndexed = 0;
	//! A shader's settings are looked up by name in its lines: once per shader, not
	//! once per face, as a shader of many lines would cost them for each face.
	mutable std::unordered_map<const quake3::SShader*, SShaderLook> ShaderLooks;

	const c8* ParserSource;
	u32 ParserSize;
	u32 ParserPos;
	core::stringc ParserToken;
	s32 ParserTokenKind;
};

} // namespace scene
} // namespace ruv

#endif
