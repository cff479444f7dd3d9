#include "tools/writers/MeshFileWriters/LmtsWriter.h"

#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"

namespace kvtest
{

namespace
{

uint32_t count(int64_t given, size_t actual)
{
	return (uint32_t)(given >= 0 ? given : (int64_t)actual);
}

} // namespace

std::string writeLmts(const LmtsFile& f)
{
	std::string out = f.tags[0] + std::string(8, 'h') + le16(count(f.textureCount, f.textures.size())) +
		le16(count(f.subsetCount, f.subsets.size())) + le32(count(f.triangleCount, f.vertices.size() / 3)) +
		std::string(4, 'h');
	out += f.tags[1];
	for (const LmtsTexture& t : f.textures)
	{
		std::string name = t.name.substr(0, 256);
		name.resize(256, '\0');
		out += name + le16(t.flags);
	}
	out += f.tags[2];
	for (const LmtsSubset& s : f.subsets)
		out += le32(s.first) + le32(s.count) + le16(s.texture) + le16(s.lightmap);
	out += f.tags[3];
	for (const LmtsVertex& v : f.vertices)
		out += f32le(v.pos[0]) + f32le(v.pos[1]) + f32le(v.pos[2]) + f32le(v.tc[0]) + f32le(v.tc[1]) + f32le(v.lm[0]) +
			f32le(v.lm[1]);
	return out;
}

uint32_t addLmtsSquare(LmtsFile& file, float x, float y, float half)
{
	const uint32_t first = (uint32_t)(file.vertices.size() / 3);
	const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
	for (int k : {0, 2, 1, 0, 3, 2})
	{
		LmtsVertex v;
		v.pos[0] = x + corners[k][0] * half;
		v.pos[1] = y + corners[k][1] * half;
		v.tc[0] = v.lm[0] = (corners[k][0] + 1) * 0.5f;
		v.tc[1] = v.lm[1] = (corners[k][1] + 1) * 0.5f;
		file.vertices.push_back(v);
	}
	return first;
}

} // namespace kvtest
