#include "tools/writers/MeshFileWriters/LwoWriter.h"

#include <cstring>

namespace kvtest
{

std::string lwoBE16(uint32_t v)
{
	return std::string({(char)((v >> 8) & 0xFF), (char)(v & 0xFF)});
}

std::string lwoBE32(uint32_t v)
{
	return lwoBE16(v >> 16) + lwoBE16(v & 0xFFFF);
}

std::string lwoF32(float v)
{
	uint32_t bits;
	std::memcpy(&bits, &v, 4);
	return lwoBE32(bits);
}

std::string lwoString(const std::string& text)
{
	std::string out = text + std::string(1, '\0');
	if (out.size() & 1)
		out += '\0';
	return out;
}

std::string lwoVX(uint32_t index, bool forceLong)
{
	if (index < 0xFF00 && !forceLong)
		return lwoBE16(index);
	return lwoBE32(index | 0xFF000000u);
}

std::string lwoChunk(const std::string& id, const std::string& payload, int64_t size)
{
	return id.substr(0, 4) + lwoBE32((uint32_t)(size >= 0 ? size : (int64_t)payload.size())) + payload;
}

std::string lwoSub(const std::string& id, const std::string& payload, int64_t size)
{
	return id.substr(0, 4) + lwoBE16((uint32_t)(size >= 0 ? size : (int64_t)payload.size())) + payload;
}

std::string writeLwo(const std::string& type, const std::string& chunks)
{
	return "FORM" + lwoBE32((uint32_t)(4 + chunks.size())) + type.substr(0, 4) + chunks;
}

std::string lwoPoints(const std::vector<std::vector<float>>& points)
{
	std::string payload;
	for (const auto& p : points)
		for (size_t k = 0; k < 3; ++k)
			payload += lwoF32(k < p.size() ? p[k] : 0.f);
	return lwoChunk("PNTS", payload);
}

std::string lwoFaces(const std::vector<std::vector<uint32_t>>& polygons)
{
	std::string payload = "FACE";
	for (const auto& p : polygons)
	{
		payload += lwoBE16((uint32_t)p.size());
		for (uint32_t i : p)
			payload += lwoVX(i);
	}
	return lwoChunk("POLS", payload);
}

std::string lwoTags(const std::vector<std::string>& names)
{
	std::string payload;
	for (const std::string& n : names)
		payload += lwoString(n);
	return lwoChunk("TAGS", payload);
}

std::string lwoSurfaceTags(const std::vector<std::pair<uint32_t, uint16_t>>& polygonToTag)
{
	std::string payload = "SURF";
	for (const auto& e : polygonToTag)
		payload += lwoVX(e.first) + lwoBE16(e.second);
	return lwoChunk("PTAG", payload);
}

std::string lwoUVMap(const std::string& name, const std::vector<std::pair<uint32_t, std::pair<float, float>>>& entries)
{
	std::string payload = "TXUV" + lwoBE16(2) + lwoString(name);
	for (const auto& e : entries)
		payload += lwoVX(e.first) + lwoF32(e.second.first) + lwoF32(e.second.second);
	return lwoChunk("VMAP", payload);
}

std::string lwoClip(uint32_t number, const std::string& image)
{
	return lwoChunk("CLIP", lwoBE32(number) + lwoSub("STIL", lwoString(image)));
}

std::string lwo2Surface(const std::string& name, const std::string& subChunks)
{
	return lwoChunk("SURF", lwoString(name) + lwoString("") + subChunks);
}

std::string lwo2ImageBlock(const std::string& channel, uint16_t clip, const std::string& uvMap)
{
	const std::string header =
		lwoSub("IMAP", lwoString("\x80") + lwoSub("CHAN", channel) + lwoSub("ENAB", lwoBE16(1)));
	std::string body = header + lwoSub("PROJ", lwoBE16(5)) + lwoSub("IMAG", lwoVX(clip));
	if (!uvMap.empty())
		body += lwoSub("VMAP", lwoString(uvMap));
	return lwoSub("BLOK", body);
}

std::string lwo2Grid(uint32_t cells, uint32_t surfaces)
{
	std::vector<std::vector<float>> points;
	for (uint32_t y = 0; y <= cells; ++y)
		for (uint32_t x = 0; x <= cells; ++x)
			points.push_back({(float)x, (float)y, 0.f});
	std::vector<std::vector<uint32_t>> quads;
	std::vector<std::pair<uint32_t, uint16_t>> tags;
	for (uint32_t y = 0; y < cells; ++y)
		for (uint32_t x = 0; x < cells; ++x)
		{
			const uint32_t a = y * (cells + 1) + x;
			tags.push_back({(uint32_t)quads.size(), (uint16_t)(quads.size() % surfaces)});
			quads.push_back({a, a + 1, a + cells + 2, a + cells + 1});
		}
	std::vector<std::pair<uint32_t, std::pair<float, float>>> uv;
	for (uint32_t i = 0; i < points.size(); ++i)
		uv.push_back({i, {points[i][0] / (float)cells, points[i][1] / (float)cells}});
	std::vector<std::string> names;
	std::string surfs;
	for (uint32_t s = 0; s < surfaces; ++s)
	{
		names.push_back("surface" + std::to_string(s));
		surfs += lwo2Surface(names.back(), lwoSub("COLR", lwoF32(1.f) + lwoF32(0.5f) + lwoF32(0.25f) + lwoVX(0)) +
				lwoSub("BLOK", lwoSub("IMAP", lwoString("\x80") + lwoSub("CHAN", "COLR")) + lwoSub("VMAP", lwoString("uv"))));
	}
	return writeLwo("LWO2", lwoTags(names) + lwoChunk("LAYR", lwoBE16(0) + lwoBE16(0) + lwoF32(0) + lwoF32(0) +
			lwoF32(0) + lwoString("layer")) + lwoPoints(points) + lwoUVMap("uv", uv) + lwoFaces(quads) +
		lwoSurfaceTags(tags) + surfs);
}

} // namespace kvtest
