#ifndef RUV_LOADERS_CXMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CXMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvString.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/skinned/ISkinnedMesh.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io

namespace scene
{

class CSkinnedMesh;
class ISceneManager;
class SSkinMeshBuffer;

//! The reader of X files, text and uncompressed binary, into skinned meshes: frames
//! become joints, each mesh one buffer per material, skin weights and animation keys
//! go to the joints they name.
class CXMeshFileLoader : public IMeshLoader
{
public:
	//! Neither is grabbed.
	CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~CXMeshFileLoader() override;

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	struct SXTemplateMaterial
	{
		core::stringc Name;
		video::SMaterial Material;
	};

	//! One mesh object as read, before it is split into buffers.
	struct SXMesh
	{
		core::stringc Name;
		u32 MaxSkinWeightsPerVertex = 0;
		u32 MaxSkinWeightsPerFace = 0;
		u32 BoneCount = 0;
		std::vector<u32> IndexCountPerFace;
		std::vector<SSkinMeshBuffer*> Buffers;
		std::vector<video::S3DVertex> Vertices;
		std::vector<u32> Indices;
		std::vector<u32> FaceMaterialIndices;
		std::vector<video::SMaterial> Materials;
		s32 AttachedJointID = -1;
		bool HasSkinning = false;
		bool HasVertexColors = false;
		bool HasMaterialList = false;
		std::vector<u32> WeightJoint;
		std::vector<u32> WeightNum;
	};

	// The reading primitives, over the file read by readFileIntoMemory.
	bool readFileIntoMemory(io::IReadFile* file);
	core::stringc getNextToken();
	bool getNextTokenAsString(core::stringc& out);
	u32 readInt();
	f32 readFloat();
	bool readVector2(core::vector2d<f32>& vec);
	bool readVector3(core::vector3d<f32>& vec);
	bool readMatrix(core::matrix4& mat);
	bool readRGB(video::SColor& color);
	bool readRGBA(video::SColor& color);
	bool readHeadOfDataObject(core::stringc* outname = 0);
	bool checkForOneFollowingSemicolons();
	bool checkForTwoFollowingSemicolons();
	bool checkForClosingBrace();

	//! The two version numbers of the last header read.
	u32 majorVersion() const { return MajorVersion; }
	u32 minorVersion() const { return MinorVersion; }

private:
	bool load(io::IReadFile* file);
	bool parseFile();
	bool parseDataObject();
	bool parseDataObjectTemplate();
	bool parseDataObjectFrame(ISkinnedMesh::SJoint* parent, u32 depth);
	bool parseDataObjectTransformationMatrix(core::matrix4& mat);
	bool parseDataObjectMesh(SXMesh& mesh);
	bool parseDataObjectMeshNormals(SXMesh& mesh);
	bool parseDataObjectMeshTextureCoords(SXMesh& mesh);
	bool parseDataObjectMeshVertexColors(SXMesh& mesh);
	bool parseDataObjectMeshMaterialList(SXMesh& mesh);
	bool parseDataObjectMaterial(video::SMaterial& material);
	bool parseDataObjectTextureFilename(core::stringc& texturename);
	bool parseDataObjectSkinMeshHeader(SXMesh& mesh);
	bool parseDataObjectSkinWeights(SXMesh& mesh);
	//! Where a set's keys of one joint begin: the joint and, for each track, the
	//! first key that the set gave it. One entry per joint and set, however many
	//! Animation objects of the set name that joint.
	struct SKeysOfSet
	{
		u32 Joint;
		u32 Position, Scale, Rotation;
	};
	bool parseDataObjectAnimationSet();
	bool parseDataObjectAnimation(std::vector<SKeysOfSet>& added);
	//! Moves a set's keys after the keys of the sets before it, so that every set
	//! keeps its own stretch of frames.
	void placeAnimationSet(const std::vector<SKeysOfSet>& added);
	bool parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint);
	bool parseUnknownDataObject();
	void buildMesh(SXMesh& mesh);
	void cleanUp();

	void findNextNoneWhiteSpace();
	void findNextNoneWhiteSpaceNumber();
	void readUntilEndOfLine();
	u16 readBinWord();
	u32 readBinDWord();
	//! Whether count items of valuesEach numbers can still be in the data: each number
	//! takes at least a byte of text or four of binary. Counts from the file that fail
	//! this drive no allocation or loop.
	bool countFits(u64 count, u64 valuesEach) const;
	bool atEnd() const;
	//! The first joint of that name, or -1.
	s32 findJoint(const core::stringc& name) const;
	//! Whether a frame naming the existing joint inside parent's frame may list it as a
	//! child of parent: not when parent lies in the joint's subtree (a cycle).
	bool mayLinkFrame(const ISkinnedMesh::SJoint* parent, const ISkinnedMesh::SJoint* joint);
	void setTexture(video::SMaterial& material, const core::stringc& name);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	CSkinnedMesh* AnimatedMesh;

	u32 MajorVersion;
	u32 MinorVersion;
	bool BinaryFormat;
	u32 BinaryNumCount;
	//! The whole file with a terminating zero after it, so that number parsing stops there.
	std::vector<c8> Buffer;
	//! The text read position and the end of the data.
	const c8* P;
	const c8* End;
	//! The binary read position: a bounded cursor over the data after the header.
	core::ByteReader Bin;
	u8 FloatSize;
	core::stringc FilePath;
	//! Materials that references added to meshes in this load.
	size_t ReferencedMaterials;

	std::vector<std::unique_ptr<SXMesh>> Meshes;
	std::vector<SXTemplateMaterial> TemplateMaterials;
	//! findJoint's index: the first joint of each name among the first JointsIndexed
	//! joints, so that a file of many frames is not walked once per frame.
	mutable std::map<std::string, s32> JointByName;
	mutable u32 JointsIndexed = 0;
	//! Every parent-child link the frames made, so that a joint named again under the
	//! same parent needs no walk of its subtree.
	std::set<std::pair<const ISkinnedMesh::SJoint*, const ISkinnedMesh::SJoint*>> FrameLinks;
	//! The subtree steps the cycle checks of this load may still take.
	u64 LinkCheckSteps = 0;
	//! The last key frame of the animation sets read so far; negative before any key.
	f32 AnimationSetsEnd = -1.f;
	//! The animation sets begun so far, and for each joint (by index) the last of
	//! them that listed it for placing.
	u32 AnimationSetCount = 0;
	std::vector<u32> JointAnimationSet;
};

} // namespace scene
} // namespace ruv

#endif
