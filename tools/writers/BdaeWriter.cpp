#include "tools/writers/BdaeWriter.h"

#include <cstring>

namespace kvtest
{

namespace
{

// The data part of a file, addressed from its first byte; pointer fields are
// collected and become file offsets (and table entries) at the end.
class Blob
{
public:
	uint32_t alloc(size_t size)
	{
		const uint32_t at = static_cast<uint32_t>(Data.size());
		Data.resize(Data.size() + ((size + 3) & ~size_t(3)), 0);
		return at;
	}
	void u32(uint32_t at, uint32_t v) { std::memcpy(&Data[at], &v, 4); }
	void u8(uint32_t at, uint8_t v) { Data[at] = v; }
	void f32(uint32_t at, float v) { std::memcpy(&Data[at], &v, 4); }
	void ptr(uint32_t field, uint32_t target) { Pointers.push_back({field, target}); }
	uint32_t text(const std::string& s)
	{
		const uint32_t at = alloc(s.size() + 1);
		std::memcpy(&Data[at], s.c_str(), s.size() + 1);
		return at;
	}
	//! A text pointer at field; none for an empty text when optional.
	void textField(uint32_t field, const std::string& s, bool optional = true)
	{
		if (!optional || !s.empty())
			ptr(field, text(s));
	}
	//! count records of size; the library pair {count, address} at field.
	uint32_t library(uint32_t field, size_t count, size_t size)
	{
		u32(field, static_cast<uint32_t>(count));
		if (!count)
			return 0;
		const uint32_t at = alloc(count * size);
		ptr(field + 4, at);
		return at;
	}

	std::vector<uint8_t> Data;
	std::vector<std::pair<uint32_t, uint32_t>> Pointers;
};

void writeSource(Blob& b, uint32_t at, const BdaeWriter::Source& s)
{
	if (!s.bytes.empty())
	{
		const uint32_t values = b.library(at + 4, (s.bytes.size() + 3) / 4, 4);
		std::memcpy(&b.Data[values], s.bytes.data(), s.bytes.size());
		return;
	}
	const size_t n = s.texts.empty() ? s.values.size() : s.texts.size();
	const uint32_t values = b.library(at + 4, n, 4);
	for (size_t i = 0; i < n; ++i)
	{
		if (s.texts.empty())
			b.u32(values + 4 * i, s.values[i]);
		else
			b.textField(values + 4 * i, s.texts[i]);
	}
}

void writeAnimation(Blob& b, uint32_t at, const BdaeWriter::Animation& a)
{
	b.textField(at, a.id);
	const uint32_t sources = b.library(at + 4, a.sources.size(), 12);
	for (size_t i = 0; i < a.sources.size(); ++i)
		writeSource(b, sources + 12 * i, a.sources[i]);
	const uint32_t samplers = b.library(at + 12, a.samplers.size(), 20);
	for (size_t i = 0; i < a.samplers.size(); ++i)
	{
		const BdaeWriter::Sampler& s = a.samplers[i];
		const uint32_t r = samplers + 20 * i;
		b.u32(r, s.interpolation);
		b.u32(r + 4, s.input);
		b.u32(r + 8, s.output);
		b.u32(r + 12, s.inTangent);
		b.u32(r + 16, s.outTangent);
	}
	const size_t channels = a.channelTypes.empty() ? 1 : a.channelTypes.size();
	b.u32(at + 20, static_cast<uint32_t>(channels));
	const uint32_t channel = b.alloc(16 * channels);
	b.ptr(at + 24, channel);
	for (size_t i = 0; i < channels; ++i)
	{
		const uint32_t c = channel + 16 * static_cast<uint32_t>(i);
		b.textField(c + 4, a.target, false);
		b.u32(c + 8, a.channelTypes.empty() ? a.type : a.channelTypes[i]);
		b.u8(c + 12, a.channelTypes.empty() ? a.sub : 0);
	}
	if (!a.defaults.empty())
	{
		const uint32_t values = b.alloc(4 * a.defaults.size());
		b.ptr(at + 32, values);
		for (size_t i = 0; i < a.defaults.size(); ++i)
			b.f32(values + 4 * static_cast<uint32_t>(i), a.defaults[i]);
	}
}

// Floats from at, behind a pointer at field; nothing for none.
void floatBlock(Blob& b, uint32_t field, const std::vector<float>& values)
{
	if (values.empty())
		return;
	const uint32_t at = b.alloc(4 * values.size());
	b.ptr(field, at);
	for (size_t i = 0; i < values.size(); ++i)
		b.f32(at + 4 * static_cast<uint32_t>(i), values[i]);
}

void writeEmitter(Blob& b, uint32_t r, const BdaeWriter::Emitter& e)
{
	b.textField(r, e.id);
	b.u32(r + 8, static_cast<uint32_t>(e.type));
	floatBlock(b, r + 12, e.shape);
	b.u32(r + 24, static_cast<uint32_t>(e.maxParticles));
	const std::pair<uint32_t, float> reals[] = {{32, e.birthRate}, {40, e.life}, {44, e.lifeVariation},
		{48, e.targetSize}, {52, e.sizeVariation}, {56, e.sizeGrowthTime}, {60, e.sizeFadeTime}, {64, e.speed},
		{68, e.speedVariation}, {92, e.animOffset}, {96, e.animOffsetVariation}, {104, e.animLength},
		{108, e.animLengthVariation}, {112, e.animScale}, {116, e.animScaleVariation}};
	for (const auto& v : reals)
		b.f32(r + v.first, v.second);
	b.u32(r + 72, static_cast<uint32_t>(e.directionType));
	floatBlock(b, r + 76, e.direction);
	b.u32(r + 100, static_cast<uint32_t>(e.animKeyMappingType));
}

void writeParam(Blob& b, uint32_t at, const BdaeWriter::Param& p)
{
	b.u8(at, p.kind);
	if (p.none)
		return;
	if (p.kind != 1)
	{
		const uint32_t color = b.alloc(4);
		b.u32(color, p.color);
		b.ptr(at + 4, color);
		return;
	}
	const uint32_t list = b.alloc(4 + 28 * p.textures.size());
	b.ptr(at + 4, list);
	b.u32(list, static_cast<uint32_t>(p.textures.size()));
	for (size_t i = 0; i < p.textures.size(); ++i)
	{
		const BdaeWriter::TextureEntry& t = p.textures[i];
		const uint32_t e = list + 4 + 28 * i;
		b.u32(e, t.sampler);
		b.f32(e + 8, t.offsetU);
		b.f32(e + 12, t.offsetV);
		b.f32(e + 16, t.rotation);
		b.f32(e + 20, t.scaleU);
		b.f32(e + 24, t.scaleV);
	}
}

void writeBindings(Blob& b, uint32_t at, const std::vector<BdaeWriter::Binding>& bindings)
{
	const uint32_t first = b.library(at, bindings.size(), 20);
	for (size_t i = 0; i < bindings.size(); ++i)
	{
		const uint32_t r = first + 20 * i;
		b.textField(r, bindings[i].file);
		b.textField(r + 4, bindings[i].url);
		b.u32(r + 8, bindings[i].index);
	}
}

void writeCategories(Blob& b, uint32_t at, const BdaeWriter::Instance& in)
{
	const uint32_t table = b.library(at, in.categories.size(), 16);
	b.u32(at + 8, static_cast<uint32_t>(in.extraSlots));
	for (size_t i = 0; i < in.categories.size(); ++i)
	{
		const BdaeWriter::Category& c = in.categories[i];
		const uint32_t r = table + 16 * static_cast<uint32_t>(i);
		b.textField(r, c.name);
		b.textField(r + 4, c.defaultModule);
		const uint32_t modules = b.library(r + 8, c.modules.size(), 8);
		for (size_t k = 0; k < c.modules.size(); ++k)
		{
			const uint32_t record = b.alloc(24);
			b.ptr(modules + 8 * static_cast<uint32_t>(k) + 4, record);
			b.textField(record + 4, c.modules[k].url);
			writeBindings(b, record + 12, c.modules[k].bindings);
		}
	}
}

template <class T> uint32_t writeArray(Blob& b, uint32_t field, const std::vector<T>& values)
{
	if (values.empty())
		return 0;
	const uint32_t at = b.alloc(values.size() * sizeof(T));
	std::memcpy(&b.Data[at], values.data(), values.size() * sizeof(T));
	b.ptr(field, at);
	return at;
}

void writeSkin(Blob& b, uint32_t at, const BdaeWriter::Controller& c)
{
	b.textField(at, c.source);
	for (int k = 0; k < 16; ++k)
		b.f32(at + 4 + 4 * k, c.bindShape[k]);
	b.u32(at + 68, static_cast<uint32_t>(c.joints.size()));
	if (!c.joints.empty())
	{
		const uint32_t names = b.alloc(4 * c.joints.size());
		b.ptr(at + 72, names);
		for (size_t j = 0; j < c.joints.size(); ++j)
			b.textField(names + 4 * static_cast<uint32_t>(j), c.joints[j], false);
	}
	writeArray(b, at + 80, c.inverseBind);
	writeArray(b, at + 88, c.skinWeights);
	writeArray(b, at + 96, c.influenceCounts);
	writeArray(b, at + 104, c.influences);
	b.u32(at + 108, static_cast<uint32_t>(c.jointBoxes.size() / 6));
	writeArray(b, at + 112, c.jointBoxes);
}

void writeNode(Blob& b, uint32_t at, const BdaeWriter::Node& n)
{
	b.textField(at, n.id);
	b.textField(at + 4, n.name);
	b.textField(at + 8, n.scope);
	for (int i = 0; i < 3; ++i)
		b.f32(at + 12 + 4 * i, n.translation[i]);
	for (int i = 0; i < 4; ++i)
		b.f32(at + 24 + 4 * i, n.rotation[i]);
	for (int i = 0; i < 3; ++i)
		b.f32(at + 40 + 4 * i, n.scale[i]);
	b.u32(at + 52, n.visibility);
	b.textField(at + 72, n.userProperty);
	if (n.billboard)
	{
		const BdaeWriter::Billboard& bb = n.billboardRecord;
		const uint32_t r = b.alloc(32);
		b.ptr(at + 76, r);
		b.u32(r, static_cast<uint32_t>(bb.mode));
		b.u32(r + 4, static_cast<uint32_t>(bb.facing));
		for (int i = 0; i < 3; ++i)
		{
			b.f32(r + 8 + 4 * i, bb.firstAxis[i]);
			b.f32(r + 20 + 4 * i, bb.secondAxis[i]);
		}
	}
	const uint32_t instances = b.library(at + 64, n.instances.size(), 8);
	for (size_t i = 0; i < n.instances.size(); ++i)
	{
		const BdaeWriter::Instance& in = n.instances[i];
		const uint32_t e = instances + 8 * i;
		b.u32(e, in.type);
		const uint32_t r = b.alloc(28);
		b.ptr(e + 4, r);
		if (in.type == 3)
			b.textField(r, in.file);
		if (in.type == 11 && !in.categories.empty())
			writeCategories(b, r, in);
		else
			b.textField(r + 4, in.url);
		if (in.type == 2 || in.type == 3 || in.type == 9)
			writeBindings(b, r + 12, in.bindings);
		b.u32(r + 20, static_cast<uint32_t>(in.layer));
		if (in.type == 9 && !in.forces.empty())
		{
			const uint32_t list = b.alloc(8);
			b.ptr(r + 24, list);
			const uint32_t names = b.library(list, in.forces.size(), 4);
			for (size_t k = 0; k < in.forces.size(); ++k)
				b.textField(names + 4 * static_cast<uint32_t>(k), in.forces[k], false);
		}
	}
	const uint32_t children = b.library(at + 56, n.children.size(), 80);
	for (size_t i = 0; i < n.children.size(); ++i)
		writeNode(b, children + 80 * i, n.children[i]);
}

uint32_t scalarSize(uint32_t type) { return type == 6 ? 4 : (type == 2 || type == 3) ? 2 : 1; }

// The values of a source stored as its type from the address at.
void writeValues(Blob& b, uint32_t at, uint32_t stride, const BdaeWriter::VertexSource& s)
{
	const uint32_t size = scalarSize(s.type);
	for (size_t i = 0; i < s.values.size(); ++i)
	{
		const uint32_t p = at + static_cast<uint32_t>(i / s.components) * stride +
			static_cast<uint32_t>(i % s.components) * size;
		const float v = s.values[i];
		if (s.type == 6)
			b.f32(p, v);
		else if (size == 2)
		{
			const int16_t x = static_cast<int16_t>(v);
			std::memcpy(&b.Data[p], &x, 2);
		}
		else
			b.Data[p] = static_cast<uint8_t>(static_cast<int>(v));
	}
}

void writeMesh(Blob& b, uint32_t mesh, const BdaeWriter::Geometry& g)
{
	for (int k = 0; k < 6; ++k)
		b.f32(mesh + 20 + 4 * k, g.box[k]);
	if (g.meshBuffers.empty())
	{
		b.library(mesh + 12, g.buffers, 60);
		return;
	}
	b.u32(mesh, g.interleaved ? 1 : 0);
	const size_t n = g.sources.size();
	if (g.interleaved)
	{
		std::vector<uint32_t> offsets;
		uint32_t size = 0;
		for (const BdaeWriter::VertexSource& s : g.sources)
		{
			const uint32_t a = scalarSize(s.type);
			size = (size + a - 1) / a * a;
			offsets.push_back(size);
			size += s.components * a;
		}
		size = (size + 3) & ~3u;
		const uint32_t rows = n ? static_cast<uint32_t>(g.sources[0].values.size() / g.sources[0].components) : 0;
		b.u32(mesh + 4, g.vertexCount ? g.vertexCount : rows);
		const uint32_t block = b.alloc(32);
		b.ptr(mesh + 8, block);
		b.u32(block, size);
		const std::vector<uint32_t>& written = g.offsets.empty() ? offsets : g.offsets;
		const uint32_t off = b.library(block + 4, written.size(), 4);
		for (size_t i = 0; i < written.size(); ++i)
			b.u32(off + 4 * static_cast<uint32_t>(i), written[i]);
		const uint32_t types = b.library(block + 12, n, 4);
		const uint32_t quants = b.library(block + 20, n, 4);
		for (size_t i = 0; i < n; ++i)
		{
			const BdaeWriter::VertexSource& s = g.sources[i];
			b.u32(types + 4 * static_cast<uint32_t>(i), s.type);
			if (!s.quantized)
				continue;
			const uint32_t q = b.alloc(24);
			b.ptr(quants + 4 * static_cast<uint32_t>(i), q);
			for (int k = 0; k < 3; ++k)
			{
				b.f32(q + 4 * k, s.scale[k]);
				b.f32(q + 12 + 4 * k, s.offset[k]);
			}
		}
		const uint32_t data = b.alloc(static_cast<size_t>(rows) * size);
		b.ptr(block + 28, data);
		for (size_t i = 0; i < n; ++i)
			if (g.sources[i].values.size() / g.sources[i].components <= rows)
				writeValues(b, data + offsets[i], size, g.sources[i]);
	}
	else
	{
		const uint32_t records = b.alloc(12 * n);
		b.ptr(mesh + 8, records);
		for (size_t i = 0; i < n; ++i)
		{
			const BdaeWriter::VertexSource& s = g.sources[i];
			const uint32_t r = records + 12 * static_cast<uint32_t>(i);
			b.u32(r, s.type);
			b.u32(r + 4, static_cast<uint32_t>(s.values.size()));
			if (s.values.empty())
				continue;
			const uint32_t values = b.alloc(s.values.size() * scalarSize(s.type));
			b.ptr(r + 8, values);
			writeValues(b, values, s.components * scalarSize(s.type), s);
		}
	}
	const uint32_t records = b.library(mesh + 12, g.meshBuffers.size(), 60);
	for (size_t i = 0; i < g.meshBuffers.size(); ++i)
	{
		const BdaeWriter::MeshBuffer& m = g.meshBuffers[i];
		const uint32_t r = records + 60 * static_cast<uint32_t>(i);
		b.u32(r, m.kind);
		b.u8(r + 12, static_cast<uint8_t>(m.position));
		b.u8(r + 13, static_cast<uint8_t>(m.normal));
		b.u8(r + 16, static_cast<uint8_t>(m.texCoord0));
		b.u8(r + 19, static_cast<uint8_t>(m.texCoord1));
		b.u8(r + 22, static_cast<uint8_t>(m.color0));
		b.u32(r + 24, static_cast<uint32_t>(m.indices.size()));
		if (!m.indices.empty())
		{
			const uint32_t idx = b.alloc(2 * m.indices.size());
			b.ptr(r + 28, idx);
			std::memcpy(&b.Data[idx], m.indices.data(), 2 * m.indices.size());
		}
		const uint32_t range = static_cast<uint16_t>(m.first) | (static_cast<uint32_t>(static_cast<uint16_t>(m.last)) << 16);
		b.u32(r + 32, range);
		for (int k = 0; k < 6; ++k)
			b.f32(r + 36 + 4 * k, m.box[k]);
	}
}

void put32(std::vector<uint8_t>& out, uint32_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); }

} // namespace

BdaeWriter& BdaeWriter::withScene(const std::vector<Node>& nodes)
{
	visualScenes.push_back(VisualScene{"vs", "visual scene", nodes});
	scene.push_back(SceneInstance{6, "#vs"});
	return *this;
}

BdaeWriter::Source BdaeWriter::Source::floats(const std::vector<float>& v)
{
	Source s;
	for (float f : v)
	{
		uint32_t w;
		std::memcpy(&w, &f, 4);
		s.values.push_back(w);
	}
	return s;
}

BdaeWriter::Source BdaeWriter::Source::times(const std::vector<int32_t>& v)
{
	Source s;
	for (int32_t t : v)
		s.values.push_back(static_cast<uint32_t>(t));
	return s;
}

BdaeWriter::Source BdaeWriter::Source::packed(const std::vector<uint8_t>& v)
{
	Source s;
	s.bytes = v;
	return s;
}

std::vector<uint8_t> BdaeWriter::build() const
{
	Blob b;
	const uint32_t root = b.alloc(124);
	b.textField(root, version, false);
	b.u32(root + 4, upAxis);

	const uint32_t anims = b.library(root + 16, animations.size(), 36);
	for (size_t i = 0; i < animations.size(); ++i)
		writeAnimation(b, anims + 36 * i, animations[i]);
	if (hasEvents)
	{
		const uint32_t record = b.alloc(20);
		b.ptr(root + 24, record);
		std::vector<std::vector<const Event*>> groups;
		for (const Event& e : events)
			if (groups.empty() || groups.back().front()->time != e.time)
				groups.push_back({&e});
			else
				groups.back().push_back(&e);
		const uint32_t times = b.library(record + 4, groups.size(), 4);
		if (!groups.empty())
		{
			const uint32_t records = b.alloc(8 * groups.size());
			b.ptr(record + 16, records);
			for (size_t g = 0; g < groups.size(); ++g)
			{
				b.u32(times + 4 * static_cast<uint32_t>(g), groups[g].front()->time);
				const uint32_t names = b.library(records + 8 * static_cast<uint32_t>(g), groups[g].size(), 4);
				for (size_t k = 0; k < groups[g].size(); ++k)
					b.textField(names + 4 * static_cast<uint32_t>(k), groups[g][k]->name, false);
			}
		}
	}
	const uint32_t clipRecords = b.library(root + 28, clips.size(), 12);
	for (size_t i = 0; i < clips.size(); ++i)
	{
		b.textField(clipRecords + 12 * i, clips[i].name);
		b.u32(clipRecords + 12 * i + 4, clips[i].start);
		b.u32(clipRecords + 12 * i + 8, clips[i].end);
	}
	const uint32_t cams = b.library(root + 36, cameras.size(), 28);
	for (size_t i = 0; i < cameras.size(); ++i)
	{
		const uint32_t r = cams + 28 * static_cast<uint32_t>(i);
		b.textField(r, cameras[i].id);
		b.u32(r + 4, cameras[i].projection);
		b.f32(r + 8, cameras[i].xfovOrMag);
		b.f32(r + 12, cameras[i].aspect);
		b.textField(r + 24, cameras[i].target, false);
	}
	const uint32_t lightRecords = b.library(root + 44, lights.size(), 24);
	for (size_t i = 0; i < lights.size(); ++i)
	{
		const Light& l = lights[i];
		const uint32_t r = lightRecords + 24 * static_cast<uint32_t>(i);
		b.textField(r, l.id);
		b.u32(r + 8, l.type);
		b.u32(r + 12, l.color);
		b.f32(r + 16, l.intensity);
		if (l.params.empty())
			continue;
		const uint32_t params = b.alloc(4 * l.params.size());
		b.ptr(r + 20, params);
		for (size_t k = 0; k < l.params.size(); ++k)
			b.f32(params + 4 * static_cast<uint32_t>(k), l.params[k]);
	}
	const uint32_t imageRecords = b.library(root + 52, images.size(), 20);
	for (size_t i = 0; i < images.size(); ++i)
	{
		const Image& im = images[i];
		const uint32_t r = imageRecords + 20 * i;
		b.textField(r, im.id);
		b.textField(r + 8, im.file);
		b.u32(r + 12, im.sequence);
		if (!im.sequence)
			continue;
		Animation a;
		a.id = im.id + "-seq";
		a.target = im.id;
		a.type = 15;
		Source keys, textures, names;
		for (size_t k = 0; k < im.frames.size(); ++k)
		{
			keys.values.push_back(static_cast<uint32_t>(100 * k));
			textures.values.push_back(0);
			names.texts.push_back(im.frames[k]);
		}
		a.sources = {keys, textures, names};
		a.samplers = {Sampler{0, 0, 1}};
		const uint32_t seq = b.alloc(40);
		b.ptr(r + 16, seq);
		writeAnimation(b, seq + 4, a);
	}
	const uint32_t effectRecords = b.library(root + 60, effects.size(), 92);
	for (size_t i = 0; i < effects.size(); ++i)
	{
		const Effect& e = effects[i];
		const uint32_t r = effectRecords + 92 * i;
		b.textField(r, e.id);
		writeParam(b, r + 8, e.ambient);
		writeParam(b, r + 16, e.diffuse);
		writeParam(b, r + 24, e.specular);
		writeParam(b, r + 32, e.emission);
		b.f32(r + 40, e.shininess);
		writeParam(b, r + 44, e.param44);
		writeParam(b, r + 56, e.transparent);
		b.f32(r + 64, e.transparency);
		b.u32(r + 72, e.doubleSided);
		const uint32_t samplers = b.library(r + 76, e.samplers.size(), 4);
		for (size_t k = 0; k < e.samplers.size(); ++k)
			b.u32(samplers + 4 * k, e.samplers[k]);
		const uint32_t list = b.library(r + 84, e.images.size(), 4);
		for (size_t k = 0; k < e.images.size(); ++k)
			b.u32(list + 4 * k, e.images[k]);
	}
	const uint32_t materialRecords = b.library(root + 68, materials.size(), 64);
	for (size_t i = 0; i < materials.size(); ++i)
	{
		const Material& m = materials[i];
		const uint32_t r = materialRecords + 64 * i;
		b.textField(r, m.id);
		b.u32(r + 24, m.effect);
		b.u32(r + 28, m.additive);
		b.u32(r + 32, m.color);
		b.u32(r + 36, m.image1);
		b.u32(r + 40, m.image2);
		b.f32(r + 44, m.typeParam);
		b.u32(r + 48, m.transparent);
		b.u32(r + 56, m.backCulling);
		b.u32(r + 60, m.frontCulling);
		b.textField(r + 12, m.animationTarget);
	}
	const uint32_t geometryRecords = b.library(root + 76, geometries.size(), 16);
	for (size_t i = 0; i < geometries.size(); ++i)
	{
		const Geometry& g = geometries[i];
		const uint32_t r = geometryRecords + 16 * i;
		b.textField(r, g.id);
		b.u32(r + 8, g.skip);
		const uint32_t mesh = b.alloc(44);
		b.ptr(r + 12, mesh);
		writeMesh(b, mesh, g);
	}
	const uint32_t controllerRecords = b.library(root + 84, controllers.size(), 12);
	for (size_t i = 0; i < controllers.size(); ++i)
	{
		const Controller& c = controllers[i];
		const uint32_t r = controllerRecords + 12 * i;
		b.u32(r, c.type);
		b.textField(r + 4, c.id);
		if (c.type == 0 && !c.source.empty())
		{
			const uint32_t skin = b.alloc(116);
			b.ptr(r + 8, skin);
			writeSkin(b, skin, c);
		}
		if (c.type != 1)
			continue;
		const uint32_t morph = b.alloc(32);
		b.ptr(r + 8, morph);
		b.textField(morph, c.source);
		b.u32(morph + 4, c.method);
		const uint32_t targets = b.library(morph + 16, c.morphTargets.size(), 4);
		for (size_t k = 0; k < c.morphTargets.size(); ++k)
			b.u32(targets + 4 * k, c.morphTargets[k]);
		if (!c.weights.empty())
		{
			const uint32_t weights = b.alloc(4 * c.weights.size());
			b.ptr(morph + 28, weights);
			for (size_t k = 0; k < c.weights.size(); ++k)
				b.f32(weights + 4 * k, c.weights[k]);
		}
	}
	const uint32_t emitterRecords = b.library(root + 92, emitters.size(), 144);
	for (size_t i = 0; i < emitters.size(); ++i)
		writeEmitter(b, emitterRecords + 144 * static_cast<uint32_t>(i), emitters[i]);
	const uint32_t forceRecords = b.library(root + 100, forces.size(), 16);
	for (size_t i = 0; i < forces.size(); ++i)
	{
		const uint32_t r = forceRecords + 16 * i;
		b.textField(r, forces[i].id);
		b.u32(r + 8, forces[i].kind);
		const uint32_t params = b.alloc(28);
		b.ptr(r + 12, params);
		for (int k = 0; k < 7; ++k)
			b.u32(params + 4 * k, forces[i].params[k]);
	}
	const uint32_t scenes = b.library(root + 108, visualScenes.size(), 16);
	for (size_t i = 0; i < visualScenes.size(); ++i)
	{
		const uint32_t r = scenes + 16 * i;
		b.textField(r, visualScenes[i].id);
		b.textField(r + 4, visualScenes[i].name);
		const uint32_t nodes = b.library(r + 8, visualScenes[i].nodes.size(), 80);
		for (size_t k = 0; k < visualScenes[i].nodes.size(); ++k)
			writeNode(b, nodes + 80 * k, visualScenes[i].nodes[k]);
	}
	const uint32_t entries = b.library(root + 116, scene.size(), 8);
	for (size_t i = 0; i < scene.size(); ++i)
	{
		b.u32(entries + 8 * i, scene[i].type);
		const uint32_t r = b.alloc(8);
		b.ptr(entries + 8 * i + 4, r);
		b.textField(r + 4, scene[i].url);
	}
	const uint32_t spare = b.alloc(4);
	b.u32(spare, entry0Value);

	// header, table (entry 0, the root field, then every pointer field), data
	const uint32_t n = static_cast<uint32_t>(b.Pointers.size()) + 2;
	const uint32_t dataStart = 32 + 4 * n;
	std::vector<uint8_t> out(dataStart + b.Data.size(), 0);
	std::memcpy(out.data(), "BRES", 4);
	out[6] = static_cast<uint8_t>(flags);
	out[7] = static_cast<uint8_t>(flags >> 8);
	put32(out, 8, static_cast<uint32_t>(shiftBoundary));
	put32(out, 16, n);
	put32(out, 20, 32);
	put32(out, 28, dataStart + root);
	put32(out, 32, dataStart + spare);
	put32(out, 36, 28);
	for (size_t i = 0; i < b.Pointers.size(); ++i)
	{
		put32(out, 40 + 4 * static_cast<uint32_t>(i), dataStart + b.Pointers[i].first);
		put32(b.Data, b.Pointers[i].first, dataStart + b.Pointers[i].second);
	}
	std::memcpy(out.data() + dataStart, b.Data.data(), b.Data.size());
	Last.relocations = n;
	Last.dataStart = dataStart;
	Last.entry0Field = dataStart + spare;
	Last.root = dataStart + root;
	return out;
}

std::string BdaeWriter::bytes() const
{
	const std::vector<uint8_t> b = build();
	return std::string(b.begin(), b.end());
}

} // namespace kvtest
