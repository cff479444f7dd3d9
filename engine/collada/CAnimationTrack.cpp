#include "engine/collada/CAnimationTrack.h"

#include "engine/collada/CResFile.h"
#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterial.h"

#include <cmath>
#include <cstring>

namespace ruv
{
namespace animation_track
{

using collada::CResImage;
using collada::SAnimation;

// ---- keys

bool resolveKeys(const CResImage& img, const SAnimation& a, u32 sampler, u32 keyBytes, SKeys& out)
{
	const collada::SSampler* s = img.array<collada::SSampler>(a.Samplers, a.SamplerCount);
	if (!s || sampler >= a.SamplerCount)
		return false;
	s += sampler;
	const collada::SSource* times = img.ref<collada::SSource>(s->Input);
	const collada::SSource* values = img.ref<collada::SSource>(s->Output);
	if (!times || !values || !times->Count || times->Count > 0x7FFFFFFFu)
		return false;
	// a source counts 32-bit words; the values must cover every key
	if (static_cast<u64>(values->Count) * 4 < static_cast<u64>(times->Count) * keyBytes)
		return false;
	out.Times = img.array<s32>(times->Values, times->Count);
	out.Values = img.array<u8>(values->Values, values->Count * 4u);
	if (!out.Times || (keyBytes && !out.Values) || values->Count > 0x3FFFFFFFu)
		return false;
	out.Count = static_cast<s32>(times->Count);
	out.Interpolation = s->Interpolation;
	return true;
}

const void* defaultValue(const CResImage& img, const SAnimation& a, u32 n)
{
	return n ? img.array<u8>(a.Word32, n) : nullptr;
}

const collada::SChannel* channelOf(const CResImage& img, const SAnimation& a)
{
	return img.ref<collada::SChannel>(a.Channel);
}

void IValueKind::retrieveValue(void* target, void* out) const { std::memcpy(out, target, getValueSize()); }

void IValueKind::getRestValue(const void* rest, void* out) const { std::memcpy(out, rest, getValueSize()); }

namespace
{

const f32* keyFloats(const SKeys& k, s32 key, u32 perKey)
{
	return reinterpret_cast<const f32*>(k.Values) + static_cast<size_t>(key) * perKey;
}

f32 keyFloat(const SKeys& k, s32 key)
{
	f32 v;
	std::memcpy(&v, k.Values + static_cast<size_t>(key) * 4, 4);
	return v;
}

core::quaternion quatAt(const void* p)
{
	f32 v[4];
	std::memcpy(v, p, 16);
	return core::quaternion(v[0], v[1], v[2], v[3]);
}

void storeQuat(void* p, const core::quaternion& q)
{
	const f32 v[4] = {q.X, q.Y, q.Z, q.W};
	std::memcpy(p, v, 16);
}

// ---- vectors

void blendVectors(const void* values, const f32* w, s32 count, void* out)
{
	if (count <= 0)
		return;
	const f32* v = static_cast<const f32*>(values);
	f32 acc[3] = {v[0], v[1], v[2]};
	if (count == 2)
	{
		if (w[0] == 0.f)
			std::memcpy(acc, v + 3, 12);
		else if (w[1] != 0.f)
		{
			const f32 r = w[1] / (w[0] + w[1]);
			for (u32 c = 0; c < 3; ++c)
				acc[c] = v[c] + r * (v[3 + c] - v[c]);
		}
	}
	else if (count >= 3)
	{
		f32 sum = w[0];
		for (s32 i = 1; i < count; ++i)
		{
			if (w[i] == 0.f)
				continue;
			const f32 r = w[i] / (sum + w[i]);
			sum += w[i];
			for (u32 c = 0; c < 3; ++c)
				acc[c] = acc[c] + r * (v[3 * i + c] - acc[c]);
		}
	}
	std::memcpy(out, acc, 12);
}

void mixVector(const f32* v, void* out, f32 w, u32 first, u32 n)
{
	f32* o = static_cast<f32*>(out);
	for (u32 c = first; c < first + n; ++c)
		o[c] = w * v[c] + (1.f - w) * o[c];
}

class KVector : public IValueKind
{
public:
	s32 getValueSize() const override { return 12; }
	u32 getKeyBytes() const override { return 12; }
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out) const override
	{
		blendVectors(values, w, count, out);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 k0, s32 k1, f32 f, void* out) const override
	{
		const f32* a = keyFloats(k, k0, 3);
		const f32* b = keyFloats(k, k1, 3);
		f32 v[3];
		for (u32 c = 0; c < 3; ++c)
			v[c] = a[c] + f * (b[c] - a[c]);
		std::memcpy(out, v, 12);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		std::memcpy(out, keyFloats(k, key, 3), 12);
	}
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out, f32 weight) const override
	{
		f32 v[3] = {0, 0, 0};
		blendVectors(values, w, count, v);
		mixVector(v, out, weight, 0, 3);
	}
	void getKeyBasedValue(const SKeys& k, const void* d, s32 k0, s32 k1, f32 f, void* out, f32 weight) const override
	{
		f32 v[3];
		getKeyBasedValue(k, d, k0, k1, f, v);
		mixVector(v, out, weight, 0, 3);
	}
	void getKeyBasedValue(const SKeys& k, const void* d, s32 key, void* out, f32 weight) const override
	{
		f32 v[3];
		getKeyBasedValue(k, d, key, v);
		mixVector(v, out, weight, 0, 3);
	}
	void applyValue(const void* value, void* target) const override { std::memcpy(target, value, 12); }
	void getSample(const SKeys& k, const void*, const SSample& s, void* out) const override { sampleVector(k, s, out); }
	void applySample(const SKeys& k, const void*, const SSample& s, void* out) const override
	{
		sampleVector(k, s, out);
	}

protected:
	static void sampleVector(const SKeys& k, const SSample& s, void* out)
	{
		const f32* a = keyFloats(k, s.Key0, 3);
		f32* o = static_cast<f32*>(out);
		if (s.Single)
		{
			o[0] = a[0];
			o[1] = a[1];
			o[2] = a[2];
			return;
		}
		const f32* b = a + 3;
		for (u32 c = 0; c < 3; ++c)
			o[c] = a[c] + s.Fraction * (b[c] - a[c]);
	}
};

// One component of a vector from one float per key; the other two stay.
class KAxis : public KVector
{
public:
	explicit KAxis(u32 axis) : Axis(axis) {}
	// their own key operations, not the whole-value shortcut
	void getSample(const SKeys& k, const void* d, const SSample& s, void* out) const override
	{
		IValueKind::getSample(k, d, s, out);
	}
	void applySample(const SKeys& k, const void* d, const SSample& s, void* out) const override
	{
		IValueKind::applySample(k, d, s, out);
	}
	u32 getKeyBytes() const override { return 4; }
	void getKeyBasedValue(const SKeys& k, const void*, s32 k0, s32 k1, f32 f, void* out) const override
	{
		const f32 a = keyFloat(k, k0), b = keyFloat(k, k1);
		static_cast<f32*>(out)[Axis] = a + f * (b - a);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		static_cast<f32*>(out)[Axis] = keyFloat(k, key);
	}
	// one float per key: weighting mixes only the track's own component
	void getKeyBasedValue(const SKeys& k, const void* d, s32 k0, s32 k1, f32 f, void* out, f32 weight) const override
	{
		f32 v[3] = {0, 0, 0};
		getKeyBasedValue(k, d, k0, k1, f, v);
		mixVector(v, out, weight, Axis, 1);
	}
	void getKeyBasedValue(const SKeys& k, const void* d, s32 key, void* out, f32 weight) const override
	{
		f32 v[3] = {0, 0, 0};
		getKeyBasedValue(k, d, key, v);
		mixVector(v, out, weight, Axis, 1);
	}

private:
	u32 Axis;
};

// ---- rotations

void blendRotations(const void* values, const f32* w, s32 count, void* out)
{
	if (count <= 0)
		return;
	const u8* v = static_cast<const u8*>(values);
	if (count == 1)
	{
		std::memcpy(out, v, 16);
		return;
	}
	if (count == 2)
	{
		if (w[1] == 0.f)
			std::memcpy(out, v, 16);
		else if (w[1] == 1.f)
			std::memcpy(out, v + 16, 16);
		else
		{
			core::quaternion q;
			q.slerp(quatAt(v), quatAt(v + 16), w[1] / (w[1] + w[0]));
			storeQuat(out, q);
		}
		return;
	}
	s32 b = 0;
	while (b < count && w[b] == 0.f)
		++b;
	if (b == count)
	{
		storeQuat(out, core::quaternion(0, 0, 0, 1));
		return;
	}
	core::quaternion acc = quatAt(v + 16 * b);
	if (w[b] != 1.f)
	{
		f32 sum = w[b];
		for (s32 i = b + 1; i < count; ++i)
		{
			if (w[i] == 0.f)
				continue;
			sum += w[i];
			core::quaternion q;
			acc = q.slerp(acc, quatAt(v + 16 * i), w[i] / sum);
		}
	}
	storeQuat(out, acc);
}

void mixQuat(const core::quaternion& v, void* out, f32 w)
{
	core::quaternion q;
	q.slerp(quatAt(out), v, w);
	storeQuat(out, q);
}

class KQuaternion : public IValueKind
{
public:
	s32 getValueSize() const override { return 16; }
	u32 getKeyBytes() const override { return 16; }
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out) const override
	{
		blendRotations(values, w, count, out);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 k0, s32 k1, f32 f, void* out) const override
	{
		core::quaternion q;
		q.slerp(quatAt(keyFloats(k, k0, 4)), quatAt(keyFloats(k, k1, 4)), f);
		storeQuat(out, q);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		std::memcpy(out, keyFloats(k, key, 4), 16);
	}
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out, f32 weight) const override
	{
		f32 v[4] = {0, 0, 0, 1};
		blendRotations(values, w, count, v);
		mixQuat(quatAt(v), out, weight);
	}
	void getKeyBasedValue(const SKeys& k, const void* d, s32 k0, s32 k1, f32 f, void* out, f32 weight) const override
	{
		f32 v[4];
		getKeyBasedValue(k, d, k0, k1, f, v);
		mixQuat(quatAt(v), out, weight);
	}
	void getKeyBasedValue(const SKeys& k, const void* d, s32 key, void* out, f32 weight) const override
	{
		f32 v[4];
		getKeyBasedValue(k, d, key, v);
		mixQuat(quatAt(v), out, weight);
	}
	void applyValue(const void* value, void* target) const override { std::memcpy(target, value, 16); }
	void getSample(const SKeys& k, const void*, const SSample& s, void* out) const override { sampleQuat(k, s, out); }
	void applySample(const SKeys& k, const void*, const SSample& s, void* out) const override { sampleQuat(k, s, out); }

protected:
	static void sampleQuat(const SKeys& k, const SSample& s, void* out)
	{
		const f32* a = keyFloats(k, s.Key0, 4);
		f32* o = static_cast<f32*>(out);
		if (s.Single)
		{
			std::memcpy(o, a, 16);
			return;
		}
		core::quaternion q;
		q.slerp(core::quaternion(a[0], a[1], a[2], a[3]), core::quaternion(a[4], a[5], a[6], a[7]), s.Fraction);
		o[0] = q.X;
		o[1] = q.Y;
		o[2] = q.Z;
		o[3] = q.W;
	}
};

// The key's angle about the axis the output holds (y when it holds none).
void angleInto(f32 angle, void* out)
{
	const core::quaternion q = quatAt(out);
	const f32 len = std::sqrt(q.X * q.X + q.Y * q.Y + q.Z * q.Z);
	f32 axis[3] = {0, 1, 0};
	if (!(std::fabs(len) <= 0.000001f || q.W > 1.f || q.W < -1.f))
	{
		axis[0] = q.X / len;
		axis[1] = q.Y / len;
		axis[2] = q.Z / len;
	}
	const f32 s = std::sin(angle / 2);
	storeQuat(out, core::quaternion(axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)));
}

class KQuaternionAngle : public KQuaternion
{
public:
	// their own key operations, not the whole-value shortcut
	void getSample(const SKeys& k, const void* d, const SSample& s, void* out) const override
	{
		IValueKind::getSample(k, d, s, out);
	}
	void applySample(const SKeys& k, const void* d, const SSample& s, void* out) const override
	{
		IValueKind::applySample(k, d, s, out);
	}
	u32 getKeyBytes() const override { return 4; }
	void getKeyBasedValue(const SKeys& k, const void*, s32 k0, s32 k1, f32 f, void* out) const override
	{
		const f32 a = keyFloat(k, k0), b = keyFloat(k, k1);
		angleInto(a + f * (b - a), out);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		angleInto(keyFloat(k, key), out);
	}
	void getBlendedValue(const void*, const f32*, s32, void*, f32) const override {}
	void getKeyBasedValue(const SKeys&, const void*, s32, s32, f32, void*, f32) const override {}
	void getKeyBasedValue(const SKeys&, const void*, s32, void*, f32) const override {}
};

// ---- scalars

class KScalar : public IValueKind
{
public:
	s32 getValueSize() const override { return 4; }
	u32 getKeyBytes() const override { return 4; }
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out) const override
	{
		f32 sum = 0.f;
		for (s32 i = 0; i < count; ++i)
		{
			f32 v;
			std::memcpy(&v, static_cast<const u8*>(values) + 4 * i, 4);
			sum += v * w[i];
		}
		std::memcpy(out, &sum, 4);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 k0, s32 k1, f32 f, void* out) const override
	{
		const f32 a = keyFloat(k, k0), b = keyFloat(k, k1);
		const f32 v = a + f * (b - a);
		std::memcpy(out, &v, 4);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		std::memcpy(out, k.Values + static_cast<size_t>(key) * 4, 4);
	}
	void applyValue(const void* value, void* target) const override { std::memcpy(target, value, 4); }
};

// Visibility: the values are 32-bit integers, the targets scene nodes.
class KVisibility : public KScalar
{
public:
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out) const override
	{
		s32 r = 1;
		for (s32 i = 0; i < count && r; ++i)
		{
			s32 v;
			std::memcpy(&v, static_cast<const u8*>(values) + 4 * i, 4);
			if (w[i] != 0.f && v == 0)
				r = 0;
		}
		std::memcpy(out, &r, 4);
	}
	void applyBlendedValue(const void* values, const f32* w, s32 count, void* target) const override
	{
		scene::ISceneNode* node = static_cast<scene::ISceneNode*>(target);
		node->setVisible(true);
		for (s32 i = 0; i < count; ++i)
		{
			s32 v;
			std::memcpy(&v, static_cast<const u8*>(values) + 4 * i, 4);
			if (w[i] != 0.f && v == 0)
			{
				node->setVisible(false);
				return;
			}
		}
	}
	void getKeyBasedValue(const SKeys& k, const void* d, s32 k0, s32, f32, void* out) const override
	{
		getKeyBasedValue(k, d, k0, out);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		const s32 v = keyFloat(k, key) >= 1.f ? 1 : 0;
		std::memcpy(out, &v, 4);
	}
	void applyKeyBasedValue(const SKeys& k, const void* d, s32 k0, s32, f32, void* target) const override
	{
		applyKeyBasedValue(k, d, k0, target);
	}
	void applyKeyBasedValue(const SKeys& k, const void*, s32 key, void* target) const override
	{
		static_cast<scene::ISceneNode*>(target)->setVisible(keyFloat(k, key) >= 1.f);
	}
	void applyValue(const void* value, void* target) const override
	{
		static_cast<scene::ISceneNode*>(target)->setVisible(*static_cast<const u8*>(value) != 0);
	}
	void retrieveValue(void* target, void* out) const override
	{
		const s32 v = static_cast<scene::ISceneNode*>(target)->getVisibility() ? 1 : 0;
		std::memcpy(out, &v, 4);
	}
};

// ---- light colour (an SColorf; the keys give red, green and blue bytes)

class KLightColor : public IValueKind
{
public:
	s32 getValueSize() const override { return 16; }
	u32 getKeyBytes() const override { return 3; }
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out) const override
	{
		if (count <= 0)
			return;
		const f32* v = static_cast<const f32*>(values);
		f32 acc[4];
		std::memcpy(acc, v, 16);
		if (count == 2)
		{
			if (w[0] == 0.f)
				std::memcpy(acc, v + 4, 16);
			else if (w[1] != 0.f)
				mix(acc, v + 4, clamp01(w[1] / (w[0] + w[1])));
		}
		else if (count >= 3)
		{
			f32 sum = w[0];
			for (s32 i = 1; i < count; ++i)
			{
				if (w[i] == 0.f)
					continue;
				mix(acc, v + 4 * i, clamp01(w[i] / (sum + w[i])));
				sum += w[i];
			}
		}
		std::memcpy(out, acc, 16);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 k0, s32 k1, f32 f, void* out) const override
	{
		const u8* a = k.Values + 3 * static_cast<size_t>(k0);
		const u8* b = k.Values + 3 * static_cast<size_t>(k1);
		f32* o = static_cast<f32*>(out);
		for (u32 c = 0; c < 3; ++c)
			o[c] = a[c] / 255.f + f * (b[c] / 255.f - a[c] / 255.f);
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		const u8* a = k.Values + 3 * static_cast<size_t>(key);
		f32* o = static_cast<f32*>(out);
		for (u32 c = 0; c < 3; ++c)
			o[c] = a[c] / 255.f;
	}
	void applyValue(const void* value, void* target) const override { std::memcpy(target, value, 16); }
	// the records keep a light's colour as four bytes
	void getRestValue(const void* rest, void* out) const override
	{
		const u8* b = static_cast<const u8*>(rest);
		f32* o = static_cast<f32*>(out);
		for (u32 c = 0; c < 3; ++c)
			o[c] = b[c] / 255.f;
	}

private:
	static f32 clamp01(f32 t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
	static void mix(f32* acc, const f32* v, f32 t)
	{
		for (u32 c = 0; c < 4; ++c)
			acc[c] = t * v[c] + (1.f - t) * acc[c];
	}
};

// ---- transparency: the diffuse alpha of the material itself

u32 alphaOf(f32 opacity)
{
	// clamped: outside [0, 1] the product does not fit a byte
	if (!(opacity > 0.f))
		opacity = 0.f;
	else if (opacity > 1.f)
		opacity = 1.f;
	return static_cast<u32>(opacity * 255.f);
}

void setAlpha(void* material, u32 alpha)
{
	video::SMaterial& m = *static_cast<video::SMaterial*>(material);
	video::SColor c = m.getDiffuseColor();
	if (c.getAlpha() == alpha)
		return;
	c.setAlpha(alpha);
	m.setDiffuseColor(c);
}

class KTransparency : public IValueKind
{
public:
	s32 getValueSize() const override { return static_cast<s32>(sizeof(video::SMaterial)); }
	u32 getKeyBytes() const override { return 4; }
	void getBlendedValue(const void*, const f32*, s32, void*) const override {}
	void getKeyBasedValue(const SKeys& k, const void*, s32 k0, s32 k1, f32 f, void* out) const override
	{
		const f32 a = keyFloat(k, k0), b = keyFloat(k, k1);
		setAlpha(out, alphaOf(a + f * (b - a)));
	}
	void getKeyBasedValue(const SKeys& k, const void*, s32 key, void* out) const override
	{
		setAlpha(out, alphaOf(keyFloat(k, key)));
	}
	// only the alpha travels: a raw copy would duplicate textures and matrices
	void applyValue(const void* value, void* target) const override
	{
		setAlpha(target, static_cast<const video::SMaterial*>(value)->getDiffuseColor().getAlpha());
	}
	void retrieveValue(void* target, void* out) const override { applyValue(target, out); }
	// the rest value is the effect's opacity
	void getRestValue(const void* rest, void* out) const override
	{
		f32 opacity;
		std::memcpy(&opacity, rest, 4);
		setAlpha(out, alphaOf(opacity));
	}
};

// ---- material colours

class KMaterialColor : public IValueKind
{
public:
	KMaterialColor(u32 group, u32 component) : Group(group), Component(component) {}
	s32 getValueSize() const override { return 4; }
	u32 getKeyBytes() const override { return Component ? 1 : 4; }
	u32 getDefaultBytes() const override { return 4; }
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out) const override
	{
		if (count <= 0)
			return;
		const u8* v = static_cast<const u8*>(values);
		u8 r[4];
		std::memcpy(r, v, 4);
		if (count == 2)
		{
			if (w[0] == 0.f)
				std::memcpy(r, v + 4, 4);
			else if (w[1] != 0.f)
			{
				const f32 f = clamp01(w[1] / (w[0] + w[1]));
				for (u32 c = 0; c < 4; ++c)
					r[c] = toByte(v[c] + f * (static_cast<f32>(v[4 + c]) - v[c]));
			}
		}
		else if (count >= 3)
		{
			f32 sum = w[0];
			for (s32 i = 1; i < count; ++i)
			{
				if (w[i] == 0.f)
					continue;
				sum += w[i];
				const f32 f = clamp01(w[i] / sum);
				const u8* x = v + 4 * i;
				for (u32 c = 0; c < 4; ++c)
					r[c] = toByte(x[c] + (1.f - f) * (static_cast<f32>(r[c]) - x[c]));
			}
		}
		std::memcpy(out, r, 4);
	}
	void applyBlendedValue(const void* values, const f32* w, s32 count, void* target) const override
	{
		// nothing to apply from no values
		if (count <= 0)
			return;
		u8 c[4];
		getBlendedValue(values, w, count, c);
		applyValue(c, target);
	}
	void getKeyBasedValue(const SKeys& k, const void* def, s32 k0, s32 k1, f32 f, void* out) const override
	{
		if (def)
			std::memcpy(out, def, 4);
		u8* o = static_cast<u8*>(out);
		if (!Component)
		{
			video::SColor a, b;
			std::memcpy(&a.color, k.Values + 4 * static_cast<size_t>(k0), 4);
			std::memcpy(&b.color, k.Values + 4 * static_cast<size_t>(k1), 4);
			const video::SColor c = a.getInterpolated(b, 1.f - f);
			std::memcpy(o, &c.color, 4);
			return;
		}
		const s32 b0 = k.Values[k0], b1 = k.Values[k1];
		o[Component - 1] = static_cast<u8>(static_cast<s32>(b0 + f * static_cast<f32>(b1 - b0)));
	}
	void getKeyBasedValue(const SKeys& k, const void* def, s32 key, void* out) const override
	{
		if (def)
			std::memcpy(out, def, 4);
		if (!Component)
			std::memcpy(out, k.Values + 4 * static_cast<size_t>(key), 4);
		else
			static_cast<u8*>(out)[Component - 1] = k.Values[key];
	}
	// without a default value a component starts from the target's colour
	void applyKeyBasedValue(const SKeys& k, const void* def, s32 k0, s32 k1, f32 f, void* target) const override
	{
		u8 c[4];
		retrieveValue(target, c);
		getKeyBasedValue(k, def, k0, k1, f, c);
		applyValue(c, target);
	}
	void applyKeyBasedValue(const SKeys& k, const void* def, s32 key, void* target) const override
	{
		u8 c[4];
		retrieveValue(target, c);
		getKeyBasedValue(k, def, key, c);
		applyValue(c, target);
	}
	void applyValue(const void* value, void* target) const override
	{
		video::SMaterial& m = *static_cast<video::SMaterial*>(target);
		video::SColor c;
		std::memcpy(&c.color, value, 4);
		switch (Group)
		{
		case 0:
			m.setDiffuseColor(c);
			break;
		case 1:
			m.setAmbientColor(c);
			break;
		case 2:
			m.setSpecularColor(c);
			break;
		default:
			m.setEmissiveColor(c);
		}
	}
	// the colour the apply writes, not the material's first bytes
	void retrieveValue(void* target, void* out) const override
	{
		const video::SMaterial& m = *static_cast<video::SMaterial*>(target);
		const video::SColor c = Group == 0 ? m.getDiffuseColor()
			: Group == 1                   ? m.getAmbientColor()
			: Group == 2                   ? m.getSpecularColor()
										   : m.getEmissiveColor();
		std::memcpy(out, &c.color, 4);
	}

private:
	static f32 clamp01(f32 t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
	static u8 toByte(f32 v) { return v < 0.f ? 0 : (v >= 255.f ? 255 : static_cast<u8>(v)); }
	u32 Group, Component;
};

// ---- texture transform: offset U, offset V, rotation (degrees), scale U, scale V

void buildTextureMatrix(const f32* v, void* target)
{
	const f32 theta = v[2] / 180.f * 3.141596f;
	const f32 c = std::cos(theta), s = std::sin(theta);
	video::SMaterial& m = *static_cast<video::SMaterial*>(target);
	core::CMatrix4<f32>& M = m.getTextureMatrixForWrite(0);
	for (u32 i = 0; i < 16; ++i)
		M[i] = 0.f;
	M[0] = v[3] * c;
	M[1] = v[4] * s;
	M[4] = -v[3] * s;
	M[5] = v[4] * c;
	M[8] = v[0] + v[3] * (0.5f - 0.5f * c + 0.5f * s);
	M[9] = v[1] + v[4] * (0.5f - 0.5f * s - 0.5f * c);
	M[10] = 1.f;
	M[15] = 1.f;
}

class KTextureTransform : public IValueKind
{
public:
	s32 getValueSize() const override { return 20; }
	u32 getKeyBytes() const override { return 4; }
	u32 getDefaultBytes() const override { return 20; }
	void getBlendedValue(const void* values, const f32* w, s32 count, void* out) const override
	{
		f32 r[5] = {0, 0, 0, 1, 1};
		if (count > 0)
		{
			const f32* v = static_cast<const f32*>(values);
			for (u32 c = 0; c < 5; ++c)
			{
				r[c] = 0.f;
				for (s32 i = 0; i < count; ++i)
					r[c] += v[5 * i + c] * w[i];
			}
		}
		std::memcpy(out, r, 20);
	}
	void applyBlendedValue(const void* values, const f32* w, s32 count, void* target) const override
	{
		f32 r[5];
		getBlendedValue(values, w, count, r);
		buildTextureMatrix(r, target);
	}
	void getKeyBasedValue(const SKeys&, const void*, s32, s32, f32, void*) const override {}
	void getKeyBasedValue(const SKeys&, const void*, s32, void*) const override {}
	void applyKeyBasedValue(const SKeys&, const void*, s32, s32, f32, void*) const override {}
	void applyKeyBasedValue(const SKeys&, const void*, s32, void*) const override {}
	void applyValue(const void* value, void* target) const override
	{
		f32 v[5];
		std::memcpy(v, value, 20);
		buildTextureMatrix(v, target);
	}
	void retrieveValue(void*, void*) const override {}
	// an effect's texture entry keeps its rotation in radians
	void getRestValue(const void* rest, void* out) const override
	{
		f32 v[5];
		std::memcpy(v, rest, 20);
		v[2] = v[2] * 180.f / 3.141596f;
		std::memcpy(out, v, 20);
	}
};

// Ten words per key that nothing interprets: only copied out whole.
class KSrt : public IValueKind
{
public:
	s32 getValueSize() const override { return 40; }
	u32 getKeyBytes() const override { return 40; }
	void getBlendedValue(const void*, const f32*, s32, void*) const override {}
	void getKeyBasedValue(const SKeys&, const void*, s32, s32, f32, void*) const override {}
	void getKeyBasedValue(const SKeys&, const void*, s32, void*) const override {}
	void applyValue(const void* value, void* target) const override { std::memcpy(target, value, 40); }
};

// The image list samples by itself; its kind gives the size only.
class KImageList : public IValueKind
{
public:
	s32 getValueSize() const override { return static_cast<s32>(sizeof(void*)); }
	u32 getKeyBytes() const override { return 4; }
	void getBlendedValue(const void*, const f32*, s32, void*) const override {}
	void getKeyBasedValue(const SKeys&, const void*, s32, s32, f32, void*) const override {}
	void getKeyBasedValue(const SKeys&, const void*, s32, void*) const override {}
	void applyValue(const void* value, void* target) const override { std::memcpy(target, value, sizeof(void*)); }
};

const KVector s_Vector;
const KAxis s_AxisX(0), s_AxisY(1), s_AxisZ(2);
const KQuaternion s_Quaternion;
const KQuaternionAngle s_QuaternionAngle;
const KScalar s_Scalar;
const KVisibility s_Visibility;
const KLightColor s_LightColor;
const KTransparency s_Transparency;
const KTextureTransform s_TextureTransform;
const KImageList s_ImageList;
const KSrt s_Srt;

const KMaterialColor& colorKind(u32 group, u32 component)
{
	static const KMaterialColor kinds[4][5] = {
		{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
		{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}},
		{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}},
		{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}},
	};
	return kinds[group < 4 ? group : 0][component < 5 ? component : 0];
}

} // namespace

// ---- handlers

bool CAnimationTrackEx::keysOf(const CResImage& img, const SAnimation& a, SKeys& k, const void*& def) const
{
	if (!resolveKeys(img, a, 0, Kind.getKeyBytes(), k))
		return false;
	def = defaultValue(img, a, Kind.getDefaultBytes());
	return true;
}

void CAnimationTrackEx::getKeyBasedValue(
	const CResImage& img, const SAnimation& a, s32 key0, s32 key1, f32 fraction, void* out) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def) && k.holds(key0) && k.holds(key1))
		Kind.getKeyBasedValue(k, def, key0, key1, fraction, out);
}

void CAnimationTrackEx::getKeyBasedValue(const CResImage& img, const SAnimation& a, s32 key, void* out) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def) && k.holds(key))
		Kind.getKeyBasedValue(k, def, key, out);
}

void CAnimationTrackEx::getKeyBasedValue(
	const CResImage& img, const SAnimation& a, s32 key0, s32 key1, f32 fraction, void* out, f32 weight) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def) && k.holds(key0) && k.holds(key1))
		Kind.getKeyBasedValue(k, def, key0, key1, fraction, out, weight);
}

void CAnimationTrackEx::getKeyBasedValue(
	const CResImage& img, const SAnimation& a, s32 key, void* out, f32 weight) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def) && k.holds(key))
		Kind.getKeyBasedValue(k, def, key, out, weight);
}

void CAnimationTrackEx::applyKeyBasedValue(
	const CResImage& img, const SAnimation& a, s32 key0, s32 key1, f32 fraction, void* target) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def) && k.holds(key0) && k.holds(key1))
		Kind.applyKeyBasedValue(k, def, key0, key1, fraction, target);
}

void CAnimationTrackEx::applyKeyBasedValue(const CResImage& img, const SAnimation& a, s32 key, void* target) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def) && k.holds(key))
		Kind.applyKeyBasedValue(k, def, key, target);
}

void CAnimationTrackEx::getValue(
	const CResImage& img, const SAnimation& a, s32 time, void* out, s32& key, bool interpolate) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def))
		getValueOfKeys(k, def, time, out, key, interpolate);
}

void CAnimationTrackEx::applyValue(
	const CResImage& img, const SAnimation& a, s32 time, void* target, s32& key, bool interpolate) const
{
	SKeys k;
	const void* def;
	if (keysOf(img, a, k, def))
		applyValueOfKeys(k, def, time, target, key, interpolate);
}

void CAnimationTrackEx::getValue(
	const CResImage& img, const SAnimation& a, s32 time, void* out, s32& key, f32 weight, bool interpolate) const
{
	SKeys k;
	if (!resolveKeys(img, a, 0, Kind.getKeyBytes(), k))
		return;
	const void* def = defaultValue(img, a, Kind.getDefaultBytes());
	const SSample s = locate(k, time, interpolate);
	if (s.Single)
		Kind.getKeyBasedValue(k, def, s.Key0, out, weight);
	else
		Kind.getKeyBasedValue(k, def, s.Key0, s.Key1, s.Fraction, out, weight);
	key = s.Key0;
}

void CAnimationTrackEx::applyRestValue(const void* rest, void* target) const
{
	// start from the target, so kinds that convert part of a value keep the rest
	alignas(16) u8 value[sizeof(video::SMaterial) > 32 ? sizeof(video::SMaterial) : 32];
	if (&Kind == &s_Transparency)
	{
		Kind.getRestValue(rest, target);
		return;
	}
	Kind.retrieveValue(target, value);
	Kind.getRestValue(rest, value);
	Kind.applyValue(value, target);
}

bool CAnimationTrackEx::canSample(const CResImage& img, const SAnimation& a) const
{
	SKeys k;
	return resolveKeys(img, a, 0, Kind.getKeyBytes(), k);
}

#define RUV_KIND_BODIES(Name, kindObject)                                                                          \
	Name##Ex::Name##Ex() : CAnimationTrackEx(kindObject) {}                                                        \
	Name##Ex* Name##Ex::getInstance()                                                                              \
	{                                                                                                              \
		static Name##Ex instance;                                                                                  \
		return &instance;                                                                                          \
	}                                                                                                              \
	Name::Name(const CResImage& img, const SAnimation& animation) : CAnimationTrack(img, animation, kindObject) {}

RUV_KIND_BODIES(CPosition, s_Vector)
RUV_KIND_BODIES(CPositionX, s_AxisX)
RUV_KIND_BODIES(CPositionY, s_AxisY)
RUV_KIND_BODIES(CPositionZ, s_AxisZ)
RUV_KIND_BODIES(CQuaternion, s_Quaternion)
RUV_KIND_BODIES(CQuaternionAngle, s_QuaternionAngle)
RUV_KIND_BODIES(CWeight, s_Scalar)
RUV_KIND_BODIES(CLightColor, s_LightColor)
RUV_KIND_BODIES(CVisibility, s_Visibility)
RUV_KIND_BODIES(CTransparency, s_Transparency)
RUV_KIND_BODIES(CFloat, s_Scalar)
RUV_KIND_BODIES(CVector3d, s_Vector)

#undef RUV_KIND_BODIES

void CQuaternionAngle::getBlendedValue(void* values, f32* weights, s32 count, void* out, f32 weight) const
{
	s_Quaternion.getBlendedValue(values, weights, count, out, weight);
}

namespace
{
void mixAboutY(f32 angle, void* out, f32 weight)
{
	mixQuat(core::quaternion(0, std::sin(angle / 2), 0, std::cos(angle / 2)), out, weight);
}
} // namespace

void CQuaternionAngle::getKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* out, f32 weight) const
{
	if (Valid && Keys.holds(key0) && Keys.holds(key1))
	{
		const f32 a = keyFloat(Keys, key0);
		mixAboutY(a + fraction * (keyFloat(Keys, key1) - a), out, weight);
	}
}

void CQuaternionAngle::getKeyBasedValue(s32 key, void* out, f32 weight) const
{
	if (Valid && Keys.holds(key))
		mixAboutY(keyFloat(Keys, key), out, weight);
}

// ---- ten-word keys

CSrt::CSrt(const CResImage& img, const SAnimation& animation) : CAnimationTrack(img, animation, s_Srt) {}

void CSrt::GetKeyBasedValue(s32 key0, s32, f32, void* out) { GetKeyBasedValue(key0, out); }

void CSrt::GetKeyBasedValue(s32 key, void* out)
{
	if (Valid && Keys.holds(key))
		std::memcpy(out, Keys.Values + static_cast<size_t>(key) * 40, 40);
}

// ---- texture transform

bool CTextureTransformEx::sample(const CResImage& img, const SAnimation& a, s32 time, f32* out, bool interpolate)
{
	const collada::SChannel* channels = img.array<collada::SChannel>(a.Channel, a.Word20);
	if (!channels)
		return false;
	if (const void* def = defaultValue(img, a, 20))
		std::memcpy(out, def, 20);
	for (u32 j = 0; j < a.Word20; ++j)
	{
		const u32 component = channels[j].ChannelType & 0xFF;
		SKeys k;
		// a channel without its own sampler (or keys) animates nothing
		if (component < 1 || component > 5 || !resolveKeys(img, a, j, 4, k))
			continue;
		const SSample s = locate(k, time, interpolate);
		f32 v = keyFloat(k, s.Key0);
		if (!s.Single)
			v += s.Fraction * (keyFloat(k, s.Key1) - v);
		out[component - 1] = v;
	}
	return true;
}

CTextureTransformEx::CTextureTransformEx() : CAnimationTrackEx(s_TextureTransform) {}

CTextureTransformEx* CTextureTransformEx::getInstance()
{
	static CTextureTransformEx instance;
	return &instance;
}

void CTextureTransformEx::getValue(
	const CResImage& img, const SAnimation& a, s32 time, void* out, s32&, bool interpolate) const
{
	f32 v[5];
	std::memcpy(v, out, 20);
	if (sample(img, a, time, v, interpolate))
		std::memcpy(out, v, 20);
}

bool CTextureTransformEx::canSample(const CResImage& img, const SAnimation& a) const
{
	return img.array<collada::SChannel>(a.Channel, a.Word20) != nullptr;
}

CTextureTransform::CTextureTransform(const CResImage& img, const SAnimation& animation)
	: CAnimationTrack(img, animation, s_TextureTransform)
{
}

void CTextureTransform::applyValue(s32 time, void* target, s32&, bool interpolate)
{
	f32 v[5] = {0, 0, 0, 1, 1};
	if (CTextureTransformEx::sample(Img, *Animation, time, v, interpolate))
		buildTextureMatrix(v, target);
}

// ---- image list

CImageFileList::CImageFileList(const CResImage& img, const SAnimation& animation, collada::CResFile* file)
	: CAnimationTrack(img, animation, s_ImageList), Period(0), File(file)
{
	if (Valid)
		Period = Keys.Times[Keys.Count - 1];
}

void CImageFileList::getValue(s32 time, void* out) { getValue(time, out, time); }

void CImageFileList::getValue(s32 time, void* out, s32&)
{
	if (!Valid)
		return;
	// a period of 0 cannot wrap: such a list is sampled without looping
	if (Period > 0)
		time %= Period;
	const s32 k = Keys.Count >= 2 ? findKey(Keys.Times, Keys.Count, time) : Keys.Count - 1;
	writeKey(k, out);
}

void CImageFileList::writeKey(s32 key, void* out) const
{
	u32 index;
	std::memcpy(&index, Keys.Values + 4 * static_cast<size_t>(key), 4);
	video::ITexture* texture = File ? File->getTexture(index) : nullptr;
	std::memcpy(out, &texture, sizeof(texture));
}

void CImageFileList::getValue(s32 time, void* out, s32& key, bool)
{
	if (!Valid)
		return;
	const s32 k = findKey(Keys.Times, Keys.Count, time);
	writeKey(k, out);
	key = k;
}

void CImageFileList::applyValue(s32 time, void* target, s32& key, bool interpolate)
{
	getValue(time, target, key, interpolate);
}

// ---- material colours

CMaterialColorEx::CMaterialColorEx(u32 group, u32 component)
	: CAnimationTrackEx(colorKind(group, component)), Group(group), Component(component)
{
}

CMaterialColorEx* CMaterialColorEx::getInstance(u32 group, u32 component)
{
	static CMaterialColorEx instances[4][5] = {
		{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
		{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}},
		{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}},
		{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}},
	};
	return group < 4 && component < 5 ? &instances[group][component] : nullptr;
}

CMaterialColor::CMaterialColor(const CResImage& img, const SAnimation& animation, u32 group, u32 component)
	: CAnimationTrack(img, animation, colorKind(group, component)), Group(group), Component(component)
{
}

bool materialColorOf(u32 type, u32& group, u32& component)
{
	// the first code of a group sets the whole colour, the next four one component
	static const u32 firstCodes[4] = {21, 47, 52, 57};
	for (u32 g = 0; g < 4; ++g)
		if (type >= firstCodes[g] && type < firstCodes[g] + 5)
		{
			group = g;
			component = type - firstCodes[g];
			return true;
		}
	return false;
}

// ---- per-animation tracks

CAnimationTrack::CAnimationTrack(const CResImage& img, const SAnimation& animation, const IValueKind& kind)
	: Img(img), Animation(&animation), Kind(kind), Keys(), Default(nullptr), Valid(false)
{
	Valid = resolveKeys(img, animation, 0, kind.getKeyBytes(), Keys);
	Default = defaultValue(img, animation, kind.getDefaultBytes());
}

void CAnimationTrack::getKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* out) const
{
	if (Valid && key0 >= 0 && key1 >= 0 && key0 < Keys.Count && key1 < Keys.Count)
		Kind.getKeyBasedValue(Keys, Default, key0, key1, fraction, out);
}

void CAnimationTrack::getKeyBasedValue(s32 key, void* out) const
{
	if (Valid && key >= 0 && key < Keys.Count)
		Kind.getKeyBasedValue(Keys, Default, key, out);
}

void CAnimationTrack::applyKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* target) const
{
	if (Valid && key0 >= 0 && key1 >= 0 && key0 < Keys.Count && key1 < Keys.Count)
		Kind.applyKeyBasedValue(Keys, Default, key0, key1, fraction, target);
}

void CAnimationTrack::applyKeyBasedValue(s32 key, void* target) const
{
	if (Valid && key >= 0 && key < Keys.Count)
		Kind.applyKeyBasedValue(Keys, Default, key, target);
}

void CAnimationTrack::getValue(s32 time, void* out, s32& key, bool interpolate)
{
	if (!Valid)
		return;
	const SSample s = locateFrom(Keys, time, interpolate, key);
	Kind.getSample(Keys, Default, s, out);
	key = s.Key0;
}

void CAnimationTrack::applyValue(s32 time, void* target, s32& key, bool interpolate)
{
	if (!Valid)
		return;
	const SSample s = locateFrom(Keys, time, interpolate, key);
	Kind.applySample(Keys, Default, s, target);
	key = s.Key0;
}

void CAnimationTrack::getKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* out, f32 weight) const
{
	if (Valid && Keys.holds(key0) && Keys.holds(key1))
		Kind.getKeyBasedValue(Keys, Default, key0, key1, fraction, out, weight);
}

void CAnimationTrack::getKeyBasedValue(s32 key, void* out, f32 weight) const
{
	if (Valid && Keys.holds(key))
		Kind.getKeyBasedValue(Keys, Default, key, out, weight);
}

void CAnimationTrack::getValue(s32 time, void* out, s32& key, f32 weight, bool interpolate)
{
	if (!Valid)
		return;
	const SSample s = locate(Keys, time, interpolate);
	if (s.Single)
		getKeyBasedValue(s.Key0, out, weight);
	else
		getKeyBasedValue(s.Key0, s.Key1, s.Fraction, out, weight);
	key = s.Key0;
}

} // namespace animation_track
} // namespace ruv
