#include "engine/loaders/CXMeshFileLoader.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/fast_atof.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>
#include <cstring>
#include <set>

namespace ruv
{
namespace scene
{

namespace
{

bool isSpace(c8 c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(c8 c)
{
	return c >= '0' && c <= '9';
}

bool isSeparator(c8 c)
{
	return c == ';' || c == '{' || c == '}' || c == ',';
}

//! Two decimal digit characters, stopping at the first that is not one.
u32 twoDigits(const c8* p)
{
	u32 v = 0;
	for (u32 i = 0; i < 2 && isDigit(p[i]); ++i)
		v = v * 10 + (u32)(p[i] - '0');
	return v;
}

void warn(const c8* text)
{
	os::Printer::log(text, ELL_WARNING);
}

void warn(const c8* text, const core::stringc& hint)
{
	os::Printer::log(text, hint.c_str(), ELL_WARNING);
}

const u32 NO_LINK = 0xFFFFFFFFu;

} // namespace

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs), AnimatedMesh(nullptr), MajorVersion(0), MinorVersion(0),
	  BinaryFormat(false), BinaryNumCount(0), P(nullptr), End(nullptr), Bin(nullptr, 0), FloatSize(0), ReferencedMaterials(0)
{
}

CXMeshFileLoader::~CXMeshFileLoader()
{
	cleanUp();
}

bool CXMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	if (!filename)
		return false;
	const size_t n = std::strlen(filename);
	return n >= 2 && filename[n - 2] == '.' && filename[n - 1] == 'x';
}

IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	AnimatedMesh = new (EMH_DEFAULT) CSkinnedMesh();
	JointByName.clear();
	JointsIndexed = 0;
	FrameLinks.clear();
	if (load(file))
		AnimatedMesh->finalize();
	else
	{
		AnimatedMesh->drop();
		AnimatedMesh = nullptr;
	}
	cleanUp();
	IAnimatedMesh* result = AnimatedMesh;
	AnimatedMesh = nullptr;
	return result;
}

void CXMeshFileLoader::cleanUp()
{
	MajorVersion = 0;
	MinorVersion = 0;
	BinaryFormat = false;
	BinaryNumCount = 0;
	P = nullptr;
	End = nullptr;
	Bin = core::ByteReader(nullptr, 0);
	FloatSize = 0;
	ReferencedMaterials = 0;
	TemplateMaterials.clear();
	JointByName.clear();
	JointsIndexed = 0;
	FrameLinks.clear();
	LinkCheckSteps = 0;
	AnimationSetsEnd = -1.f;
	AnimationSetCount = 0;
	std::vector<u32>().swap(JointAnimationSet);
	std::vector<c8>().swap(Buffer);
	Meshes.clear();
}

bool CXMeshFileLoader::load(io::IReadFile* file)
{
	if (!readFileIntoMemory(file))
		return false;
	LinkCheckSteps = (u64)Buffer.size() * 8;
	parseFile();
	for (auto& mesh : Meshes)
		buildMesh(*mesh);
	return true;
}

// ---------------------------------------------------------------- header and tokens

bool CXMeshFileLoader::readFileIntoMemory(io::IReadFile* file)
{
	const long size = file->getSize();
	// the header is 16 bytes: a shorter file must not be checked past its end
	if (size < 16)
	{
		warn("X File is too small.");
		return false;
	}
	const core::CheckedSize bytes(size, limits::MaxMeshFileBytes);
	if (!bytes.ok() || !file->seek(0))
	{
		warn("Could not read from x file.");
		return false;
	}
	// one byte more, a zero, so that number parsing stops at the end
	Buffer.assign((size_t)bytes.value() + 1, 0);
	if (file->read(Buffer.data(), (u32)size) != (s32)size)
	{
		warn("Could not read from x file.");
		return false;
	}
	const c8* data = Buffer.data();
	End = data + size;
	if (std::strncmp(data, "xof ", 4) != 0)
	{
		warn("Not an x file, wrong header.");
		return false;
	}
	MajorVersion = twoDigits(data + 4);
	MinorVersion = twoDigits(data + 6);
	if (std::strncmp(data + 8, "txt ", 4) == 0)
		BinaryFormat = false;
	else if (std::strncmp(data + 8, "bin ", 4) == 0)
		BinaryFormat = true;
	else
	{
		warn("Only uncompressed x files currently supported.");
		return false;
	}
	BinaryNumCount = 0;
	if (std::strncmp(data + 12, "0032", 4) == 0)
		FloatSize = 4;
	else if (std::strncmp(data + 12, "0064", 4) == 0)
		FloatSize = 8;
	else
	{
		warn("Float size not supported.");
		return false;
	}
	P = data + 16;
	if (BinaryFormat)
		Bin = core::ByteReader(P, (size_t)(End - P));
	else
		readUntilEndOfLine();
	FilePath = stripPathFromString(file->getFileName(), true);
	return true;
}

bool CXMeshFileLoader::atEnd() const
{
	return BinaryFormat ? Bin.left() == 0 : P >= End;
}

bool CXMeshFileLoader::countFits(u64 count, u64 valuesEach) const
{
	const size_t left = BinaryFormat ? Bin.left() : (size_t)(End - P);
	return core::CheckedSize((s64)count, left).mul((s64)valuesEach).mul(BinaryFormat ? 4 : 1).ok();
}

void CXMeshFileLoader::readUntilEndOfLine()
{
	if (BinaryFormat)
		return;
	while (P < End && *P != '\n' && *P != '\r')
		++P;
	if (P < End)
		++P;
}

void CXMeshFileLoader::findNextNoneWhiteSpace()
{
	if (BinaryFormat)
		return;
	for (;;)
	{
		while (P < End && isSpace(*P))
			++P;
		if (P >= End)
			return;
		if (*P == '#' || (*P == '/' && P + 1 < End && P[1] == '/'))
			readUntilEndOfLine();
		else
			return;
	}
}

void CXMeshFileLoader::findNextNoneWhiteSpaceNumber()
{
	if (BinaryFormat)
		return;
	while (P < End)
	{
		const c8 c = *P;
		if (isDigit(c) || c == '-' || c == '.')
			return;
		if (c == '#' || (c == '/' && P + 1 < End && P[1] == '/'))
			readUntilEndOfLine();
		else
			++P;
	}
}

u16 CXMeshFileLoader::readBinWord()
{
	return Bin.le16();
}

u32 CXMeshFileLoader::readBinDWord()
{
	return Bin.le32();
}

core::stringc CXMeshFileLoader::getNextToken()
{
	if (BinaryFormat)
	{
		if (Bin.left() < 2)
		{
			Bin.skip(Bin.left() + 1);
			return core::stringc();
		}
		const s16 code = (s16)readBinWord();
		// every payload length is checked: one passing the end ends the data
		switch (code)
		{
		case 1:
		case 2:
		{
			const u32 n = readBinDWord();
			const u8* bytes = n ? Bin.bytes(n) : nullptr;
			if (code == 2)
				Bin.skip(2);
			if (!bytes || !Bin.ok())
				return core::stringc();
			return core::stringc((const c8*)bytes, n);
		}
		case 3:
			Bin.skip(4);
			return "<integer>";
		case 5:
			Bin.skip(16);
			return "<guid>";
		case 6:
		case 7:
		{
			const u32 n = readBinDWord();
			const core::CheckedSize len = core::CheckedSize(n, Bin.left()).mul(code == 6 ? 4 : FloatSize);
			Bin.skip(len.ok() ? (size_t)len.value() : Bin.left() + 1);
			return code == 6 ? "<int_list>" : "<flt_list>";
		}
		case 10: return "{";
		case 11: return "}";
		case 12: return "(";
		case 13: return ")";
		case 14: return "[";
		case 15: return "]";
		case 16: return "<";
		case 17: return ">";
		case 18: return ".";
		case 19: return ",";
		case 20: return ";";
		case 31: return "template";
		case 40: return "WORD";
		case 41: return "DWORD";
		case 42: return "FLOAT";
		case 43: return "DOUBLE";
		case 44: return "CHAR";
		case 45: return "UCHAR";
		case 46: return "SWORD";
		case 47: return "SDWORD";
		case 48: return "void";
		case 49: return "string";
		case 50: return "unicode";
		case 51: return "cstring";
		case 52: return "array";
		default: return core::stringc();
		}
	}

	findNextNoneWhiteSpace();
	if (P >= End)
		return core::stringc();
	if (isSeparator(*P))
		return core::stringc(P++, 1);
	const c8* start = P;
	while (P < End && !isSpace(*P) && !isSeparator(*P))
		++P;
	return core::stringc(start, (u32)(P - start));
}

bool CXMeshFileLoader::getNextTokenAsString(core::stringc& out)
{
	if (BinaryFormat)
	{
		out = getNextToken();
		return true;
	}
	findNextNoneWhiteSpace();
	if (P >= End || *P != '"')
		return false;
	++P;
	const c8* start = P;
	while (P < End && *P != '"')
		++P;
	if (P >= End)
		return false;
	out.append(core::stringc(start, (u32)(P - start)));
	++P;
	if (P >= End || *P != ';')
		return false;
	++P;
	return true;
}

u32 CXMeshFileLoader::readInt()
{
	if (BinaryFormat)
	{
		if (!BinaryNumCount)
		{
			const u16 code = readBinWord();
			if (code == 6)
			{
				const u32 n = readBinDWord();
				// an empty list holds no value: it reads as 0 and the next token follows
				if (!n)
					return 0;
				BinaryNumCount = n - 1;
			}
		}
		else
			--BinaryNumCount;
		return readBinDWord();
	}
	findNextNoneWhiteSpaceNumber();
	if (P >= End || *P == '-' || *P == '.')
		return 0;
	u32 v = 0;
	while (P < End && isDigit(*P))
		v = v * 10u + (u32)(*P++ - '0');
	return v;
}

f32 CXMeshFileLoader::readFloat()
{
	if (BinaryFormat)
	{
		if (!BinaryNumCount)
		{
			const u16 code = readBinWord();
			if (code == 7)
			{
				const u32 n = readBinDWord();
				if (!n)
					return 0.f;
				BinaryNumCount = n - 1;
			}
		}
		else
			--BinaryNumCount;
		if (FloatSize == 8)
		{
			const u64 bits = (u64)readBinDWord() | ((u64)readBinDWord() << 32);
			f64 d;
			std::memcpy(&d, &bits, sizeof(d));
			return (f32)d;
		}
		return Bin.f32();
	}
	findNextNoneWhiteSpaceNumber();
	if (P >= End)
		return 0.f;
	f32 f = 0.f;
	// the buffer ends in a zero, which ends the number at the latest
	P = core::fast_atof_advance(P, f);
	if (P > End)
		P = End;
	return f;
}

bool CXMeshFileLoader::readVector2(core::vector2d<f32>& vec)
{
	vec.X = readFloat();
	vec.Y = readFloat();
	return true;
}

bool CXMeshFileLoader::readVector3(core::vector3d<f32>& vec)
{
	vec.X = readFloat();
	vec.Y = readFloat();
	vec.Z = readFloat();
	return true;
}

bool CXMeshFileLoader::readMatrix(core::matrix4& mat)
{
	for (u32 i = 0; i < 16; ++i)
		mat[i] = readFloat();
	return checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readRGB(video::SColor& color)
{
	const u32 r = colourByte(readFloat());
	const u32 g = colourByte(readFloat());
	const u32 b = colourByte(readFloat());
	color = video::SColor(255, r, g, b);
	return checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readRGBA(video::SColor& color)
{
	const u32 r = colourByte(readFloat());
	const u32 g = colourByte(readFloat());
	const u32 b = colourByte(readFloat());
	const u32 a = colourByte(readFloat());
	color = video::SColor(a, r, g, b);
	return checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readHeadOfDataObject(core::stringc* outname)
{
	const core::stringc token = getNextToken();
	if (token == "{")
		return true;
	if (outname)
		*outname = token;
	return getNextToken() == "{";
}

bool CXMeshFileLoader::checkForOneFollowingSemicolons()
{
	if (BinaryFormat)
		return true;
	return getNextToken() == ";";
}

bool CXMeshFileLoader::checkForTwoFollowingSemicolons()
{
	if (BinaryFormat)
		return true;
	for (u32 k = 0; k < 2; ++k)
		if (getNextToken() != ";")
			return false;
	return true;
}

bool CXMeshFileLoader::checkForClosingBrace()
{
	return getNextToken() == "}";
}

// ---------------------------------------------------------------- data objects

bool CXMeshFileLoader::parseFile()
{
	while (parseDataObject())
	{
	}
	return true;
}

bool CXMeshFileLoader::parseDataObject()
{
	const core::stringc name = getNextToken();
	if (name.size() == 0)
		return false;
	if (name == "template")
		return parseDataObjectTemplate();
	if (name == "Frame")
		return parseDataObjectFrame(nullptr, 1);
	if (name == "Mesh")
	{
		Meshes.emplace_back(new SXMesh());
		return parseDataObjectMesh(*Meshes.back());
	}
	if (name == "AnimationSet")
		return parseDataObjectAnimationSet();
	if (name == "Material")
	{
		TemplateMaterials.emplace_back();
		const size_t i = TemplateMaterials.size() - 1;
		TemplateMaterials[i].Name = getNextToken();
		return parseDataObjectMaterial(TemplateMaterials[i].Material);
	}
	if (name == "}")
	{
		warn("} found in dataObject");
		return true;
	}
	warn("Unknown data object in animation of .x file", name);
	return parseUnknownDataObject();
}

bool CXMeshFileLoader::parseUnknownDataObject()
{
	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
			return false;
		if (t == "{")
			break;
	}
	u32 depth = 1;
	while (depth)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
			return false;
		if (t == "{")
			++depth;
		else if (t == "}")
			--depth;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectTemplate()
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		os::Printer::log("Left delimiter in template data object missing.", name.c_str(), ELL_ERROR);
		return false;
	}
	getNextToken(); // the template's identifier
	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
			return false;
		if (t == "}")
			return true;
	}
}

namespace
{

//! Names that compare equal as the engine's strings do (up to the first NUL, and of the
//! same length) get the same key.
std::string xJointKey(const core::stringc& name)
{
	std::string key(name.c_str());
	key.push_back('\0');
	key += std::to_string(name.size());
	return key;
}

} // namespace

s32 CXMeshFileLoader::findJoint(const core::stringc& name) const
{
	// every joint is named as it is made, before the next look-up: the joints made
	// since the last one join the index, an earlier joint of the same name kept
	const auto& joints = AnimatedMesh->getAllJoints();
	for (; JointsIndexed < joints.size(); ++JointsIndexed)
		JointByName.emplace(xJointKey(joints[JointsIndexed]->Name), (s32)JointsIndexed);
	const auto found = JointByName.find(xJointKey(name));
	return found == JointByName.end() ? -1 : found->second;
}

bool CXMeshFileLoader::mayLinkFrame(const ISkinnedMesh::SJoint* parent, const ISkinnedMesh::SJoint* joint)
{
	// a link the frames made already shows that parent is outside the joint's subtree:
	// links that would close a cycle are never made
	if (FrameLinks.count({parent, joint}))
		return true;
	// Each check walks the joint's subtree: frames naming a large subtree's joint inside
	// ever new parents would cost the subtree each. All checks of a load together take
	// steps in proportion to the file; past that, such a frame is not linked, as for a
	// cycle, with one warning.
	if (LinkCheckSteps == 0)
		return false;
	std::vector<const ISkinnedMesh::SJoint*> stack(1, joint);
	std::set<const ISkinnedMesh::SJoint*> seen;
	while (!stack.empty())
	{
		const ISkinnedMesh::SJoint* j = stack.back();
		stack.pop_back();
		if (j == parent)
			return false;
		if (!seen.insert(j).second)
			continue;
		// a step for the joint and one for each child it lists
		const u64 steps = 1 + (u64)j->Children.size();
		if (steps > LinkCheckSteps)
		{
			LinkCheckSteps = 0;
			warn("Too many joints named again in x file, not linked", joint->Name);
			return false;
		}
		LinkCheckSteps -= steps;
		for (u32 c = 0; c < j->Children.size(); ++c)
			stack.push_back(j->Children[c]);
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectFrame(ISkinnedMesh::SJoint* parent, u32 depth)
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		warn("No opening brace in Frame found in x file");
		return false;
	}
	ISkinnedMesh::SJoint* joint = nullptr;
	s32 jointID = -1;
	if (name.size())
	{
		jointID = findJoint(name);
		if (jointID >= 0)
		{
			joint = AnimatedMesh->getAllJoints()[(u32)jointID];
			// a joint that is the parent or one of its ancestors would close a cycle
			if (parent && mayLinkFrame(parent, joint))
			{
				parent->Children.push_back(joint);
				FrameLinks.insert({parent, joint});
			}
		}
	}
	if (!joint)
	{
		joint = AnimatedMesh->createJoint(parent);
		joint->Name = name;
		if (parent)
			FrameLinks.insert({parent, joint});
		jointID = (s32)AnimatedMesh->getAllJoints().size() - 1;
	}

	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
		{
			warn("Unexpected ending found in Frame in x file.");
			return false;
		}
		if (t == "}")
			return true;
		if (t == "Frame")
		{
			// nesting beyond the cap is skipped whole rather than recursed into
			if (depth >= limits::MaxXFrameNesting)
			{
				warn("Unknown data object in frame in x file", t);
				if (!parseUnknownDataObject())
					return false;
			}
			else if (!parseDataObjectFrame(joint, depth + 1))
				return false;
		}
		else if (t == "FrameTransformMatrix")
		{
			if (!parseDataObjectTransformationMatrix(joint->LocalMatrix))
				return false;
		}
		else if (t == "Mesh")
		{
			Meshes.emplace_back(new SXMesh());
			Meshes.back()->AttachedJointID = jointID;
			if (!parseDataObjectMesh(*Meshes.back()))
				return false;
		}
		else
		{
			warn("Unknown data object in frame in x file", t);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

bool CXMeshFileLoader::parseDataObjectTransformationMatrix(core::matrix4& mat)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Transformation Matrix found in x file");
		return false;
	}
	for (u32 i = 0; i < 16; ++i)
		mat[i] = readFloat();
	checkForOneFollowingSemicolons();
	if (!checkForOneFollowingSemicolons())
	{
		warn("No finishing semicolon in Transformation Matrix found in x file");
		return false;
	}
	if (!checkForClosingBrace())
	{
		warn("No closing brace in Transformation Matrix found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMesh(SXMesh& mesh)
{
	if (!readHeadOfDataObject(&mesh.Name))
	{
		warn("No opening brace in Mesh found in x file");
		return false;
	}
	mesh.Name = core::stringc();

	const u32 vertexCount = readInt();
	if (!countFits(vertexCount, 3))
	{
		warn("Unexpected ending found in Mesh in x file.");
		return false;
	}
	mesh.Vertices.resize(vertexCount);
	for (u32 i = 0; i < vertexCount; ++i)
	{
		video::S3DVertex& v = mesh.Vertices[i];
		v.Color = video::SColor(255, 255, 255, 255);
		v.Normal = core::vector3df(0, 0, 0);
		v.TCoords = core::vector2df(0, 0);
		readVector3(v.Pos);
	}
	if (!checkForTwoFollowingSemicolons())
	{
		warn("No finishing semicolon in Mesh Vertex Array found in x file");
		return false;
	}

	const u32 faceCount = readInt();
	if (!countFits(faceCount, 4))
	{
		warn("Unexpected ending found in Mesh in x file.");
		return false;
	}
	mesh.Indices.reserve((size_t)faceCount * 3);
	mesh.IndexCountPerFace.reserve(faceCount);
	std::vector<u32> polygon;
	for (u32 f = 0; f < faceCount; ++f)
	{
		const u32 corners = readInt();
		if (corners < 3)
		{
			warn("Invalid face count (<3) found in Mesh x file reader.");
			return false;
		}
		if (!countFits(corners, 1))
		{
			warn("Unexpected ending found in Mesh in x file.");
			return false;
		}
		polygon.resize(corners);
		for (u32 c = 0; c < corners; ++c)
			polygon[c] = readInt();
		for (u32 k = 0; k + 2 < corners; ++k)
		{
			mesh.Indices.push_back(polygon[0]);
			mesh.Indices.push_back(polygon[k + 1]);
			mesh.Indices.push_back(polygon[k + 2]);
		}
		mesh.IndexCountPerFace.push_back((corners - 2) * 3);
	}
	if (!checkForTwoFollowingSemicolons())
	{
		warn("No finishing semicolon in Mesh Face Array found in x file");
		return false;
	}

	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
		{
			warn("Unexpected ending found in Mesh in x file.");
			return false;
		}
		if (t == "}")
			return true;
		bool ok = true;
		if (t == "MeshNormals")
			ok = parseDataObjectMeshNormals(mesh);
		else if (t == "MeshTextureCoords")
			ok = parseDataObjectMeshTextureCoords(mesh);
		else if (t == "MeshVertexColors")
			ok = parseDataObjectMeshVertexColors(mesh);
		else if (t == "MeshMaterialList")
			ok = parseDataObjectMeshMaterialList(mesh);
		else if (t == "XSkinMeshHeader")
			ok = parseDataObjectSkinMeshHeader(mesh);
		else if (t == "SkinWeights")
			ok = parseDataObjectSkinWeights(mesh);
		else if (t == "VertexDuplicationIndices" || t == "DeclData")
			ok = parseUnknownDataObject();
		else
		{
			warn("Unknown data object in mesh in x file", t);
			ok = parseUnknownDataObject();
		}
		if (!ok)
			return false;
	}
}

bool CXMeshFileLoader::parseDataObjectMeshNormals(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Mesh Normals found in x file");
		return false;
	}
	const u32 normalCount = readInt();
	if (!countFits(normalCount, 3))
	{
		warn("Unexpected ending found in Mesh in x file.");
		return false;
	}
	std::vector<core::vector3df> normals(normalCount);
	for (u32 i = 0; i < normalCount; ++i)
		readVector3(normals[i]);
	if (!checkForTwoFollowingSemicolons())
	{
		warn("No finishing semicolon in Mesh Normals Array found in x file");
		return false;
	}

	const u32 faceCount = readInt();
	std::vector<u32> polygon;
	size_t k = 0;
	for (u32 i = 0; i < faceCount; ++i)
	{
		const u32 corners = readInt();
		// a face beyond the mesh's faces has nothing to match
		if (i >= mesh.IndexCountPerFace.size() || corners < 3 ||
			(u64)(corners - 2) * 3 != mesh.IndexCountPerFace[i])
		{
			warn("Not matching normal and face index count found in x file");
			return false;
		}
		polygon.resize(corners);
		for (u32 c = 0; c < corners; ++c)
			polygon[c] = readInt();
		for (u32 j = 0; j + 2 < corners; ++j)
		{
			const u32 q[3] = {polygon[0], polygon[j + 1], polygon[j + 2]};
			for (u32 c = 0; c < 3; ++c)
			{
				const u32 v = mesh.Indices[k + 3 * j + c];
				if (v < mesh.Vertices.size() && q[c] < normals.size())
					mesh.Vertices[v].Normal = normals[q[c]];
			}
		}
		k += (size_t)(corners - 2) * 3;
	}
	if (!checkForTwoFollowingSemicolons())
	{
		warn("No finishing semicolon in Mesh Face Normals Array found in x file");
		return false;
	}
	if (!checkForClosingBrace())
	{
		warn("No closing brace in Mesh Normals found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshTextureCoords(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Mesh Texture Coordinates found in x file");
		return false;
	}
	const u32 count = readInt();
	if (!countFits(count, 2))
	{
		warn("Unexpected ending found in Mesh in x file.");
		return false;
	}
	for (u32 i = 0; i < count; ++i)
	{
		core::vector2df uv;
		readVector2(uv);
		if (i < mesh.Vertices.size())
			mesh.Vertices[i].TCoords = uv;
	}
	if (!checkForTwoFollowingSemicolons())
	{
		warn("No finishing semicolon in Mesh Texture Coordinates Array found in x file");
		return false;
	}
	if (!checkForClosingBrace())
	{
		warn("No closing brace in Mesh Texture Coordinates Array found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshVertexColors(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace for Mesh Vertex Colors found in x file");
		return false;
	}
	mesh.HasVertexColors = true;
	const u32 count = readInt();
	if (!countFits(count, 5))
	{
		warn("Unexpected ending found in Mesh in x file.");
		return false;
	}
	for (u32 i = 0; i < count; ++i)
	{
		const u32 index = readInt();
		if (index >= mesh.Vertices.size())
		{
			warn("index value in parseDataObjectMeshVertexColors out of bounds");
			return false;
		}
		const u32 r = colourByte(readFloat());
		const u32 g = colourByte(readFloat());
		const u32 b = colourByte(readFloat());
		const u32 a = colourByte(readFloat());
		mesh.Vertices[index].Color = video::SColor(a, r, g, b);
		checkForOneFollowingSemicolons();
		checkForOneFollowingSemicolons();
	}
	if (!checkForOneFollowingSemicolons())
	{
		warn("No finishing semicolon in Mesh Vertex Colors Array found in x file");
		return false;
	}
	if (!checkForClosingBrace())
	{
		warn("No closing brace in Mesh Vertex Colors Array found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshMaterialList(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Mesh Material List found in x file");
		return false;
	}
	mesh.HasMaterialList = true;
	const u32 materialCount = readInt();
	// the count only reserves room: no more than the data could describe
	if (countFits(materialCount, 8) && materialCount <= limits::MaxXMeshMaterials)
		mesh.Materials.reserve(materialCount);

	const u32 faceIndexCount = readInt();
	mesh.FaceMaterialIndices.resize(mesh.Indices.size() / 3);
	u32 index = 0;
	size_t tri = 0;
	for (size_t f = 0; f < mesh.IndexCountPerFace.size(); ++f)
	{
		if (f < faceIndexCount)
			index = readInt();
		for (u32 t = 0; t < mesh.IndexCountPerFace[f] / 3 && tri < mesh.FaceMaterialIndices.size(); ++t)
			mesh.FaceMaterialIndices[tri++] = index;
	}
	if (!BinaryFormat && P < End && *P == ';')
		++P;

	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
		{
			warn("Unexpected ending found in Mesh Material list in .x file.");
			return false;
		}
		if (t == "}")
			return true;
		if (t == "Material")
		{
			video::SMaterial material;
			if (!parseDataObjectMaterial(material))
				return false;
			if (mesh.Materials.size() < limits::MaxXMeshMaterials)
				mesh.Materials.push_back(material);
		}
		else if (t == "{")
		{
			const core::stringc name = getNextToken();
			for (const SXTemplateMaterial& m : TemplateMaterials)
				if (m.Name == name && mesh.Materials.size() < limits::MaxXMeshMaterials)
				{
					// references may name many templates: a file gets no more materials
					// than it has bytes, so that small files cannot ask for huge meshes
					if (ReferencedMaterials >= Buffer.size())
						break;
					++ReferencedMaterials;
					mesh.Materials.push_back(m.Material);
				}
			getNextToken();
		}
		else if (t == ";")
			continue;
		else
		{
			warn("Unknown data object in material list in x file", t);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

bool CXMeshFileLoader::parseDataObjectMaterial(video::SMaterial& material)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Mesh Material found in .x file");
		return false;
	}
	video::SColor colour;
	readRGBA(colour);
	material.setDiffuseColor(colour);
	checkForOneFollowingSemicolons();
	material.setShininess(readFloat());
	readRGB(colour);
	material.setSpecularColor(colour);
	checkForOneFollowingSemicolons();
	readRGB(colour);
	material.setEmissiveColor(colour);
	checkForOneFollowingSemicolons();

	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
		{
			warn("Unexpected ending found in Mesh Material in .x file.");
			return false;
		}
		if (t == "}")
			return true;
		if (t.equals_ignore_case("TextureFilename"))
		{
			core::stringc name;
			if (!parseDataObjectTextureFilename(name))
				return false;
			setTexture(material, name);
		}
		else
		{
			warn("Unknown data object in material in .x file", t);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

void CXMeshFileLoader::setTexture(video::SMaterial& material, const core::stringc& name)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	video::ITexture* texture = nullptr;
	const core::stringc file = stripPathFromString(name, false);
	const core::stringc beside = FilePath + file;
	if (FileSystem && FileSystem->existFile(name))
		texture = driver->getTexture(name);
	else if (FileSystem && FileSystem->existFile(beside))
		texture = driver->getTexture(beside);
	else
		texture = driver->getTexture(file);
	material.setTexture(0, texture);
}

bool CXMeshFileLoader::parseDataObjectTextureFilename(core::stringc& texturename)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Texture filename found in x file");
		return false;
	}
	if (!getNextTokenAsString(texturename))
	{
		warn("Unknown syntax while reading texture filename string in x file");
		return false;
	}
	if (!checkForClosingBrace())
	{
		warn("No closing brace in Texture filename found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectSkinMeshHeader(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Skin Mesh header found in .x file");
		return false;
	}
	mesh.MaxSkinWeightsPerVertex = readInt();
	mesh.MaxSkinWeightsPerFace = readInt();
	mesh.BoneCount = readInt();
	if (!BinaryFormat)
		getNextToken();
	if (!checkForClosingBrace())
	{
		warn("No closing brace in skin mesh header in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectSkinWeights(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Skin Weights found in .x file");
		return false;
	}
	core::stringc name;
	if (!getNextTokenAsString(name))
	{
		warn("Unknown syntax while reading transfrom node name string in .x file");
		return false;
	}
	mesh.HasSkinning = true;
	s32 jointID = findJoint(name);
	if (jointID < 0)
	{
		AnimatedMesh->createJoint(nullptr)->Name = name;
		jointID = (s32)AnimatedMesh->getAllJoints().size() - 1;
	}
	ISkinnedMesh::SJoint* joint = AnimatedMesh->getAllJoints()[(u32)jointID];

	const u32 count = readInt();
	if (!countFits(count, 2))
	{
		warn("Unexpected ending found in Mesh in x file.");
		return false;
	}
	const u32 first = joint->Weights.size();
	// a joint named by many small blocks: growing to the exact size each time would move
	// every earlier weight again per block
	if (joint->Weights.allocated_size() < first + count)
		joint->Weights.reallocate(first + count > 2 * first ? first + count : 2 * first);
	for (u32 i = 0; i < count; ++i)
	{
		mesh.WeightJoint.push_back((u32)jointID);
		mesh.WeightNum.push_back(joint->Weights.size());
		SSkinWeight* weight = AnimatedMesh->createWeight(joint);
		weight->BufferIndex = 0;
		weight->VertexIndex = readInt();
	}
	for (u32 i = 0; i < count; ++i)
		joint->Weights[first + i].Strength = readFloat();
	for (u32 i = 0; i < 16; ++i)
		joint->GlobalInverseMatrix[i] = readFloat();
	checkForOneFollowingSemicolons();
	if (!checkForOneFollowingSemicolons())
	{
		warn("No finishing semicolon in Skin Weights found in x file");
		return false;
	}
	if (!checkForClosingBrace())
	{
		warn("No closing brace in Skin Weights found in x file");
		return false;
	}
	return true;
}

bool CXMeshFileLoader::parseDataObjectAnimationSet()
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		warn("No opening brace in Animation Set found in x file");
		return false;
	}
	++AnimationSetCount;
	std::vector<SKeysOfSet> added;
	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
		{
			warn("Unexpected ending found in Animation set in x file.");
			return false;
		}
		if (t == "}")
		{
			placeAnimationSet(added);
			return true;
		}
		if (t == "Animation")
		{
			if (!parseDataObjectAnimation(added))
				return false;
		}
		else
		{
			warn("Unknown data object in animation set in x file", t);
			if (!parseUnknownDataObject())
				return false;
		}
	}
}

void CXMeshFileLoader::placeAnimationSet(const std::vector<SKeysOfSet>& added)
{
	// each set's keys start at its own frame 0: appended as they stand, a later set's
	// keys would fall back into the first set's frames and end every track early
	bool any = false;
	f32 first = 0.f, last = 0.f;
	auto span = [&](const auto& keys, u32 from) {
		for (u32 k = from; k < keys.size(); ++k)
		{
			first = any && first < keys[k].Frame ? first : keys[k].Frame;
			last = any && last > keys[k].Frame ? last : keys[k].Frame;
			any = true;
		}
	};
	const auto& joints = AnimatedMesh->getAllJoints();
	for (const SKeysOfSet& a : added)
	{
		span(joints[a.Joint]->PositionKeys, a.Position);
		span(joints[a.Joint]->ScaleKeys, a.Scale);
		span(joints[a.Joint]->RotationKeys, a.Rotation);
	}
	if (!any)
		return;
	// a set that already lies after the ones before it stays where it is
	const f32 shift = AnimationSetsEnd >= 0.f && first <= AnimationSetsEnd ? AnimationSetsEnd + 1.f - first : 0.f;
	if (shift != 0.f)
	{
		auto move = [shift](auto& keys, u32 from) {
			for (u32 k = from; k < keys.size(); ++k)
				keys[k].Frame += shift;
		};
		for (const SKeysOfSet& a : added)
		{
			move(joints[a.Joint]->PositionKeys, a.Position);
			move(joints[a.Joint]->ScaleKeys, a.Scale);
			move(joints[a.Joint]->RotationKeys, a.Rotation);
		}
	}
	AnimationSetsEnd = last + shift > AnimationSetsEnd ? last + shift : AnimationSetsEnd;
}

bool CXMeshFileLoader::parseDataObjectAnimation(std::vector<SKeysOfSet>& added)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Animation found in x file");
		return false;
	}
	ISkinnedMesh::SJoint scratch;
	core::stringc frameName;
	for (;;)
	{
		const core::stringc t = getNextToken();
		if (t.size() == 0)
		{
			warn("Unexpected ending found in Animation in x file.");
			return false;
		}
		if (t == "}")
			break;
		if (t == "AnimationKey")
		{
			if (!parseDataObjectAnimationKey(&scratch))
				return false;
		}
		else if (t == "AnimationOptions")
		{
			if (!parseUnknownDataObject())
				return false;
		}
		else if (t == "{")
		{
			frameName = getNextToken();
			if (!checkForClosingBrace())
			{
				warn("Unexpected ending found in Animation in x file.");
				return false;
			}
		}
		else
		{
			warn("Unknown data object in animation in x file", t);
			if (!parseUnknownDataObject())
				return false;
		}
	}
	if (frameName.size() == 0)
	{
		warn("joint name was never given");
		return true;
	}
	s32 jointID = findJoint(frameName);
	if (jointID < 0)
	{
		AnimatedMesh->createJoint(nullptr)->Name = frameName;
		jointID = (s32)AnimatedMesh->getAllJoints().size() - 1;
	}
	ISkinnedMesh::SJoint* joint = AnimatedMesh->getAllJoints()[(u32)jointID];
	// a joint's keys of this set run from its first Animation's keys to the end of each
	// track: listed again for a second Animation (one for rotation, one for position),
	// they were moved twice, and n Animations of one joint walked the track n times
	if (JointAnimationSet.size() <= (u32)jointID)
		JointAnimationSet.resize((u32)jointID + 1, 0);
	if (JointAnimationSet[(u32)jointID] != AnimationSetCount)
	{
		JointAnimationSet[(u32)jointID] = AnimationSetCount;
		added.push_back({(u32)jointID, joint->PositionKeys.size(), joint->ScaleKeys.size(), joint->RotationKeys.size()});
	}
	for (u32 i = 0; i < scratch.PositionKeys.size(); ++i)
		joint->PositionKeys.push_back(scratch.PositionKeys[i]);
	for (u32 i = 0; i < scratch.ScaleKeys.size(); ++i)
		joint->ScaleKeys.push_back(scratch.ScaleKeys[i]);
	for (u32 i = 0; i < scratch.RotationKeys.size(); ++i)
		joint->RotationKeys.push_back(scratch.RotationKeys[i]);
	return true;
}

namespace
{

core::quaternion rotationOfMatrix(const f32* m)
{
	core::quaternion q;
	const f32 t = m[0] + m[5] + m[10];
	if (t > 0.f)
	{
		const f32 s = std::sqrt(t + 1.f);
		q.W = s / 2.f;
		q.X = (m[9] - m[6]) * 0.5f / s;
		q.Y = (m[2] - m[8]) * 0.5f / s;
		q.Z = (m[4] - m[1]) * 0.5f / s;
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		const f32 s = std::sqrt(1.f + m[0] - m[5] - m[10]);
		q.X = s / 2.f;
		q.Y = (m[1] + m[4]) * 0.5f / s;
		q.Z = (m[2] + m[8]) * 0.5f / s;
		q.W = (m[9] - m[6]) * 0.5f / s;
	}
	else if (m[5] > m[10])
	{
		const f32 s = std::sqrt(1.f + m[5] - m[0] - m[10]);
		q.Y = s / 2.f;
		q.X = (m[1] + m[4]) * 0.5f / s;
		q.Z = (m[6] + m[9]) * 0.5f / s;
		q.W = (m[2] - m[8]) * 0.5f / s;
	}
	else
	{
		const f32 s = std::sqrt(1.f + m[10] - m[0] - m[5]);
		q.Z = s / 2.f;
		q.X = (m[2] + m[8]) * 0.5f / s;
		q.Y = (m[6] + m[9]) * 0.5f / s;
		q.W = (m[4] - m[1]) * 0.5f / s;
	}
	const f32 n = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
	if (n != 1.f)
	{
		const f32 r = std::sqrt(n);
		q.X /= r;
		q.Y /= r;
		q.Z /= r;
		q.W /= r;
	}
	return q;
}

} // namespace

bool CXMeshFileLoader::parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint)
{
	if (!readHeadOfDataObject())
	{
		warn("No opening brace in Animation Key found in x file");
		return false;
	}
	const u32 type = readInt();
	if (type > 4)
	{
		warn("Unknown key type found in Animation Key in x file");
		return false;
	}
	static const u32 valuesOfType[5] = {4, 3, 3, 16, 16};
	const u32 required = valuesOfType[type];
	const u32 keyCount = readInt();
	if (!countFits(keyCount, 2 + required))
	{
		warn("Unexpected ending found in Animation in x file.");
		return false;
	}
	for (u32 k = 0; k < keyCount; ++k)
	{
		const f32 time = (f32)readInt();
		const u32 values = readInt();
		if (values != required)
		{
			warn(required == 4 ? "Expected 4 numbers in animation key in x file"
				: required == 3  ? "Expected 3 numbers in animation key in x file"
								 : "Expected 16 numbers in animation key in x file");
			return false;
		}
		if (type == 0)
		{
			const f32 w = readFloat(), x = readFloat(), y = readFloat(), z = readFloat();
			if (!checkForTwoFollowingSemicolons())
			{
				warn("No finishing semicolon after quaternion animation key in x file");
				return false;
			}
			ISkinnedMesh::SRotationKey key;
			key.Frame = time;
			key.Rotation = core::quaternion(x, y, z, w);
			joint->RotationKeys.push_back(key);
		}
		else if (type == 1 || type == 2)
		{
			core::vector3df v;
			readVector3(v);
			if (!checkForTwoFollowingSemicolons())
			{
				warn("No finishing semicolon after vector animation key in x file");
				return false;
			}
			if (type == 1)
			{
				ISkinnedMesh::SScaleKey key;
				key.Frame = time;
				key.Scale = v;
				joint->ScaleKeys.push_back(key);
			}
			else
			{
				ISkinnedMesh::SPositionKey key;
				key.Frame = time;
				key.Position = v;
				joint->PositionKeys.push_back(key);
			}
		}
		else
		{
			f32 m[16];
			for (u32 i = 0; i < 16; ++i)
				m[i] = readFloat();
			checkForOneFollowingSemicolons();
			if (!checkForOneFollowingSemicolons())
			{
				warn("No finishing semicolon after matrix animation key in x file");
				return false;
			}
			ISkinnedMesh::SRotationKey rotation;
			rotation.Frame = time;
			rotation.Rotation = rotationOfMatrix(m);
			joint->RotationKeys.push_back(rotation);
			ISkinnedMesh::SPositionKey position;
			position.Frame = time;
			position.Position = core::vector3df(m[12], m[13], m[14]);
			joint->PositionKeys.push_back(position);
		}
	}
	if (!keyCount)
		checkForOneFollowingSemicolons();
	if (!checkForOneFollowingSemicolons() && !BinaryFormat && P > Buffer.data())
		--P; // a "}" read in place of the ';' is read again below
	if (!checkForClosingBrace())
	{
		warn("No closing brace in animation key in x file");
		return false;
	}
	return true;
}

// ---------------------------------------------------------------- building

void CXMeshFileLoader::buildMesh(SXMesh& mesh)
{
	if (mesh.Materials.empty())
		mesh.Materials.push_back(video::SMaterial());
	const u32 bufferOffset = AnimatedMesh->getMeshBufferCount();
	auto& joints = AnimatedMesh->getAllJoints();
	for (const video::SMaterial& material : mesh.Materials)
	{
		SSkinMeshBuffer* buffer = AnimatedMesh->createBuffer();
		mesh.Buffers.push_back(buffer);
		buffer->Material = material;
		if (!mesh.HasSkinning && mesh.AttachedJointID != -1)
			joints[(u32)mesh.AttachedJointID]->AttachedBuffers.push_back(AnimatedMesh->getMeshBuffers().size() - 1);
	}

	// a mesh without a material list is drawn in its one default material
	if (!mesh.HasMaterialList)
		mesh.FaceMaterialIndices.assign(mesh.Indices.size() / 3, 0);
	const size_t triangles = mesh.Indices.size() / 3;
	const size_t vertexCount = mesh.Vertices.size();
	auto materialOf = [&](size_t t) -> u32 {
		return t < mesh.FaceMaterialIndices.size() ? mesh.FaceMaterialIndices[t] : 0;
	};
	// triangles with an index or material the mesh does not have are left out
	std::vector<bool> valid(triangles);
	for (size_t t = 0; t < triangles; ++t)
		valid[t] = materialOf(t) < mesh.Materials.size() && mesh.Indices[3 * t] < vertexCount &&
			mesh.Indices[3 * t + 1] < vertexCount && mesh.Indices[3 * t + 2] < vertexCount;

	if (!mesh.HasVertexColors)
		for (size_t t = 0; t < triangles; ++t)
			if (valid[t])
				for (u32 j = 0; j < 3; ++j)
					mesh.Vertices[mesh.Indices[3 * t + j]].Color =
						mesh.Buffers[materialOf(t)]->Material.getDiffuseColor();

	// the buffer of each vertex, 32-bit so that any material count fits
	std::vector<s32> vertexBuffer(vertexCount, -1);
	bool warned = false;
	for (size_t t = 0; t < triangles; ++t)
	{
		if (!valid[t])
			continue;
		const s32 b = (s32)materialOf(t);
		for (u32 j = 0; j < 3; ++j)
		{
			const u32 v = mesh.Indices[3 * t + j];
			if (vertexBuffer[v] == -1 || vertexBuffer[v] == b)
				vertexBuffer[v] = b;
			else
			{
				if (!warned)
				{
					os::Printer::log("X loader", "Duplicated vertex, animation might be corrupted.", ELL_WARNING);
					warned = true;
				}
				mesh.Vertices.push_back(mesh.Vertices[v]);
				mesh.Indices[3 * t + j] = (u32)(mesh.Vertices.size() - 1);
				vertexBuffer.push_back(b);
			}
		}
	}

	std::vector<u32> link(mesh.Vertices.size(), NO_LINK);
	std::vector<u32> vertexCounts(mesh.Buffers.size()), triangleCounts(mesh.Buffers.size());
	for (size_t v = 0; v < mesh.Vertices.size(); ++v)
		if (vertexBuffer[v] >= 0)
			++vertexCounts[(u32)vertexBuffer[v]];
	for (size_t t = 0; t < triangles; ++t)
		if (valid[t])
			++triangleCounts[materialOf(t)];
	for (size_t b = 0; b < mesh.Buffers.size(); ++b)
	{
		mesh.Buffers[b]->StandardVertices.reallocate(vertexCounts[b] < 65536 ? vertexCounts[b] : 65536);
		mesh.Buffers[b]->Indices.reallocate(triangleCounts[b] * 3);
	}
	// 16-bit indices address 65,536 vertices: vertices past that go to no buffer
	bool overflow = false;
	for (size_t v = 0; v < mesh.Vertices.size(); ++v)
	{
		if (vertexBuffer[v] < 0)
			continue;
		SSkinMeshBuffer* buffer = mesh.Buffers[(u32)vertexBuffer[v]];
		if (buffer->StandardVertices.size() >= 65536)
			continue;
		link[v] = buffer->StandardVertices.size();
		buffer->StandardVertices.push_back(mesh.Vertices[v]);
	}
	for (size_t t = 0; t < triangles; ++t)
	{
		if (!valid[t])
			continue;
		const u32 a = link[mesh.Indices[3 * t]], b = link[mesh.Indices[3 * t + 1]], c = link[mesh.Indices[3 * t + 2]];
		if (a == NO_LINK || b == NO_LINK || c == NO_LINK)
		{
			overflow = true;
			continue;
		}
		core::array<u16>& indices = mesh.Buffers[materialOf(t)]->Indices;
		indices.push_back((u16)a);
		indices.push_back((u16)b);
		indices.push_back((u16)c);
	}
	if (overflow)
		os::Printer::log("X loader", "Too many vertices in one buffer, triangles left out.", ELL_WARNING);

	for (size_t i = 0; i < mesh.WeightJoint.size(); ++i)
	{
		ISkinnedMesh::SJoint* joint = joints[mesh.WeightJoint[i]];
		if (mesh.WeightNum[i] >= joint->Weights.size())
			continue;
		SSkinWeight& weight = joint->Weights[mesh.WeightNum[i]];
		u32 v = weight.VertexIndex;
		// a vertex in no buffer has no place for the weight either
		if (v >= link.size() || link[v] == NO_LINK)
		{
			warn("X loader: Weight id out of range");
			weight.Strength = 0.f;
			v = 0;
		}
		const bool placed = v < link.size() && link[v] != NO_LINK;
		weight.VertexIndex = placed ? link[v] : 0;
		weight.BufferIndex = (u16)(bufferOffset + (placed ? (u32)vertexBuffer[v] : 0));
	}
}

} // namespace scene
} // namespace ruv
