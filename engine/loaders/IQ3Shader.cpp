#include "engine/loaders/IQ3Shader.h"

#include "engine/io/IFileSystem.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>
#include <cstring>

namespace ruv
{
namespace scene
{
namespace quake3
{

const core::stringc ruvEmptyStringc;

namespace
{

const c8* const kBlendFunctions[] = {"gl_zero", "gl_one", "gl_dst_color", "gl_one_minus_dst_color", "gl_src_color",
	"gl_one_minus_src_color", "gl_src_alpha", "gl_one_minus_src_alpha", "gl_dst_alpha", "gl_one_minus_dst_alpha",
	"gl_src_alpha_sat", "add", "filter", "blend", "ge128", "gt0"};
const c8* const kCullingOff[] = {"none", "disable"};
const c8* const kWaves[] = {"sin", "cos", "square", "triangle", "sawtooth", "inversesawtooth"};
const c8* const kDepthFunctions[] = {"lequal", "equal"};
const c8* const kTextureEndings[] = {".jpg", ".tga"};

const SVarGroup kEmptyGroup;

bool isDigit(c8 c) { return c >= '0' && c <= '9'; }

} // namespace

s32 SVarGroup::getIndex(const c8* name) const
{
	for (u32 i = 0; i < variables.size(); ++i)
		if (variables[i].name == name)
			return (s32)i;
	return -1;
}

const core::stringc& SVarGroup::get(const c8* name) const
{
	const s32 i = getIndex(name);
	return i < 0 ? ruvEmptyStringc : variables[(u32)i].content;
}

bool SVarGroup::hasVariable(const c8* name, const c8* content) const
{
	for (u32 i = 0; i < variables.size(); ++i)
		if (variables[i].name == name && variables[i].content == content)
			return true;
	return false;
}

const SVarGroup& SShader::getGroup(u32 i) const
{
	return groupList && i < groupList->groups.size() ? groupList->groups[i] : kEmptyGroup;
}

f32 SModifierFunction::evaluate(f32 time) const
{
	f32 x = (time + phase) * frequency;
	x = x - std::floor(x);
	const f64 pi = 3.141592653589793;
	f32 v = 0.f;
	switch (waveForm)
	{
	case 0:
		v = (f32)std::sin(2.0 * pi * x);
		break;
	case 1:
		v = (f32)std::cos(2.0 * pi * x);
		break;
	case 2:
		v = x < 0.5f ? 1.f : -1.f;
		break;
	case 3:
		v = x < 0.5f ? 2.f * x - 1.f : 2.f - 2.f * x;
		break;
	case 4:
		v = x;
		break;
	case 5:
		v = 1.f - x;
		break;
	default:
		v = 0.f;
		break;
	}
	return base + v * amplitude;
}

s32 isEqual(const core::stringc& text, u32& pos, const c8** list, u32 listSize)
{
	const u32 size = text.size();
	if (listSize == 0 || pos > size)
		return -2;
	const c8* at = text.c_str() + pos;
	const u32 left = size - pos;
	for (u32 i = 0; i < listSize; ++i)
	{
		const u32 len = (u32)std::strlen(list[i]);
		if (len > left || std::memcmp(at, list[i], len) != 0)
			continue;
		if (len < left && at[len] != ' ')
			continue;
		pos = len < left ? pos + len + 1 : size;
		return (s32)i;
	}
	return -2;
}

f32 getAsFloat(const core::stringc& text, u32& pos)
{
	const u32 size = text.size();
	const c8* s = text.c_str();
	u32 p = pos < size ? pos : size;
	bool negative = false;
	if (p < size && s[p] == '-')
	{
		negative = true;
		++p;
	}
	u32 whole = 0;
	while (p < size && isDigit(s[p]))
		whole = whole * 10u + (u32)(s[p++] - '0');
	f32 value = (f32)whole;
	if (p < size && s[p] == '.')
	{
		static const f32 kPowers[16] = {0.f, 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f, 0.000001f, 0.0000001f,
			0.00000001f, 0.000000001f, 0.0000000001f, 0.00000000001f, 0.000000000001f, 0.0000000000001f,
			0.00000000000001f, 0.000000000000001f};
		++p;
		u32 fraction = 0;
		u32 digits = 0;
		while (p < size && isDigit(s[p]))
		{
			// digits past what 32 bits accumulate (the table of powers goes to 15) would
			// wrap or index past it; a float holds no more anyway
			if (digits < 9)
			{
				fraction = fraction * 10u + (u32)(s[p] - '0');
				++digits;
			}
			++p;
		}
		value += (f32)fraction * kPowers[digits];
		if (p < size && s[p] == 'e')
		{
			++p;
			bool negativeExponent = false;
			if (p < size && s[p] == '-')
			{
				negativeExponent = true;
				++p;
			}
			u32 exponent = 0;
			while (p < size && isDigit(s[p]))
			{
				if (exponent < 100000)
					exponent = exponent * 10u + (u32)(s[p] - '0');
				++p;
			}
			value = (f32)((f64)value * std::pow(10.0, negativeExponent ? -(f64)exponent : (f64)exponent));
		}
	}
	pos = p < size ? p + 1 : size;
	return negative ? -value : value;
}

void getModifierFunc(SModifierFunction& f, const core::stringc& text, u32& pos)
{
	if (text.size() == 0)
		return;
	const s32 wave = isEqual(text, pos, (const c8**)kWaves, 6);
	f.waveForm = wave >= 0 ? wave : 0;
	f.base = getAsFloat(text, pos);
	f.amplitude = getAsFloat(text, pos);
	f.phase = getAsFloat(text, pos);
	f.frequency = getAsFloat(text, pos);
}

void getBlendFunc(const core::stringc& text, SBlendFunc& blend)
{
	if (text.size() == 0)
		return;
	u32 pos = 0;
	const s32 s = isEqual(text, pos, (const c8**)kBlendFunctions, 16);
	if (s == -2)
		return;
	const s32 d = isEqual(text, pos, (const c8**)kBlendFunctions, 16);

	bool general = false;
	switch (s)
	{
	case 1:
		if (d == 0)
		{
			blend.type = 0;
			blend.isTransparent = false;
		}
		else if (d == 1)
		{
			blend.type = 13;
			blend.isTransparent = true;
		}
		else
			general = true;
		break;
	case 6:
		if (d == 7)
		{
			blend.type = 14;
			blend.param = 1.f / 255.f;
			blend.isTransparent = true;
		}
		else
			general = true;
		break;
	case 11:
		blend.type = 13;
		blend.isTransparent = true;
		break;
	case 12:
		blend.type = 24;
		blend.param = 262656.f;
		blend.isTransparent = false;
		break;
	case 13:
		blend.type = 14;
		blend.param = 1.f / 255.f;
		blend.isTransparent = true;
		break;
	case 14:
		blend.type = 15;
		blend.param = 0.5f;
		blend.isTransparent = true;
		break;
	case 15:
		blend.type = 15;
		blend.param = 1.f / 255.f;
		blend.isTransparent = true;
		break;
	default:
		general = true;
		break;
	}
	if (general)
	{
		blend.type = 24;
		const u32 packed = (blend.modulate << 16) | ((u32)s << 8) | (u32)d;
		blend.param = (f32)(s32)packed;
		blend.isTransparent = !(d == 0 && s == 4);
	}
}

bool isDisabled(const core::stringc& text)
{
	u32 pos = 0;
	return isEqual(text, pos, (const c8**)kCullingOff, 2) < 0;
}

u32 getDepthFunction(const core::stringc& text)
{
	u32 pos = 0;
	// both words give "less": the file's "equal" is not honoured
	return isEqual(text, pos, (const c8**)kDepthFunctions, 2) >= 0 ? 1u : 3u;
}

void getTextures(core::array<video::ITexture*>& textures, const core::stringc& text, u32& pos,
	io::IFileSystem* fileSystem, video::IVideoDriver* driver)
{
	textures.clear();
	const u32 size = text.size();
	const c8* s = text.c_str();
	for (;;)
	{
		const u32 start = pos < size ? pos : size;
		u32 end = start;
		while (end < size && s[end] != ' ')
			++end;
		const core::stringc word = text.subString(start, (s32)(end - start));
		pos = end < size ? end + 1 : size;

		const s32 dot = word.findLast('.');
		const core::stringc stem = dot < 0 ? word : word.subString(0, dot);
		video::ITexture* texture = nullptr;
		for (u32 e = 0; e < 2 && !texture && fileSystem && driver; ++e)
		{
			const core::stringc name = stem + kTextureEndings[e];
			if (fileSystem->existFile(name))
				texture = driver->getTexture(name);
		}
		textures.push_back(texture);
		if (end >= size)
			break;
	}
}

} // namespace quake3
} // namespace scene
} // namespace ruv
