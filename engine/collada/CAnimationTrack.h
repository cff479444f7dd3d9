#ifndef RUV_COLLADA_CANIMATIONTRACK_H_INCLUDED
#define RUV_COLLADA_CANIMATIONTRACK_H_INCLUDED

// The value kinds an asset animation drives, in two families: the shared,
// stateless handlers (one instance per kind, the animation passed to every
// call) and the per-animation tracks (reference counted, bound to one
// animation). Both sample keys at integer milliseconds with one key search.
// Key times and values are read through the image, and an animation whose
// keys do not fit it (no key, values shorter than the times, a sampler
// missing) samples nothing.

#include "engine/collada/CResImage.h"
#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace collada
{
class CResFile;
}

namespace animation_track
{

//! The keys of one sampler, checked against the image: Count >= 1 times and
//! as many values of the kind's key size.
struct SKeys
{
	const s32* Times;
	s32 Count;
	const u8* Values;
	u32 Interpolation;

	bool holds(s32 key) const { return key >= 0 && key < Count; }
};

//! The keys of sampler `sampler` with keyBytes bytes of value per key; false
//! when they do not lie inside the image or there is no key.
bool resolveKeys(const collada::CResImage& img, const collada::SAnimation& a, u32 sampler, u32 keyBytes, SKeys& out);
//! The highest key among 1..Count-1 whose time is at most t, else 0.
inline s32 findKey(const s32* times, s32 count, s32 t)
{
	const s32 last = count - 1;
	if (last < 1)
		return last;
	s32 lo = 1, hi = last;
	while (hi >= lo)
	{
		const s32 mid = (lo + hi) >> 1;
		if (t >= times[mid])
			lo = mid + 1;
		else
			hi = mid - 1;
	}
	return hi;
}
//! findKey's answer, tried first at hint (the key found last): playing on, the
//! time mostly lies still in that key's span or in the next one's.
inline s32 findKeyFrom(const s32* times, s32 count, s32 t, s32 hint)
{
	const s32 last = count - 1;
	if (hint >= 0 && hint < last)
	{
		// hint is the highest of 1..last at or before t when its span holds t
		if (hint >= 1 ? times[hint] <= t && t < times[hint + 1] : t < times[1])
			return hint;
		const s32 next = hint + 1;
		if (times[next] <= t && (next == last || t < times[next + 1]))
			return next;
	}
	else if (hint == last && last >= 1 && times[last] <= t)
		return last;
	return findKey(times, count, t);
}
//! The animation's default value block of at least n bytes, or null.
const void* defaultValue(const collada::CResImage& img, const collada::SAnimation& a, u32 n);
//! The animation's first channel record, or null.
const collada::SChannel* channelOf(const collada::CResImage& img, const collada::SAnimation& a);

//! Where a sample by time ends: one key, or two keys and a fraction.
struct SSample
{
	s32 Key0, Key1;
	f32 Fraction;
	bool Single;
};
//! The sample at time t from the key found for it.
inline SSample sampleAt(const SKeys& keys, s32 key, s32 t, bool interpolate)
{
	SSample s;
	s.Key0 = key;
	s.Key1 = s.Key0 + 1;
	s.Fraction = 0.f;
	s.Single = t == keys.Times[s.Key0] || s.Key0 == keys.Count - 1 || !interpolate || !keys.Interpolation;
	if (!s.Single)
	{
		// file times may be far apart: the differences need 64 bits
		const s64 num = static_cast<s64>(t) - keys.Times[s.Key0];
		const s64 den = static_cast<s64>(keys.Times[s.Key1]) - keys.Times[s.Key0];
		f32 f = static_cast<f32>(num) / static_cast<f32>(den);
		if (f < 0.f)
			f = 0.f;
		else if (!(f < 1.f))
			f = 1.f;
		s.Fraction = f;
	}
	return s;
}
//! The key search and fraction at time t.
inline SSample locate(const SKeys& keys, s32 t, bool interpolate)
{
	return sampleAt(keys, findKey(keys.Times, keys.Count, t), t, interpolate);
}
//! The same, the search starting at hint.
inline SSample locateFrom(const SKeys& keys, s32 t, bool interpolate, s32 hint)
{
	return sampleAt(keys, findKeyFrom(keys.Times, keys.Count, t, hint), t, interpolate);
}

//! What every kind of value implements once for both families. The
//! operations taking keys read them as checked by resolveKeys.
class IValueKind
{
public:
	virtual ~IValueKind() {}
	virtual s32 getValueSize() const = 0;
	//! Bytes of key value per key.
	virtual u32 getKeyBytes() const = 0;
	virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const = 0;
	virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
	{
		getBlendedValue(values, weights, count, target);
	}
	virtual void getKeyBasedValue(const SKeys& k, const void* def, s32 key0, s32 key1, f32 fraction, void* out) const = 0;
	virtual void getKeyBasedValue(const SKeys& k, const void* def, s32 key, void* out) const = 0;
	virtual void applyKeyBasedValue(const SKeys& k, const void* def, s32 key0, s32 key1, f32 fraction, void* target) const
	{
		getKeyBasedValue(k, def, key0, key1, fraction, target);
	}
	virtual void applyKeyBasedValue(const SKeys& k, const void* def, s32 key, void* target) const
	{
		getKeyBasedValue(k, def, key, target);
	}
	virtual void getBlendedValue(const void*, const f32*, s32, void*, f32) const {}
	virtual void getKeyBasedValue(const SKeys&, const void*, s32, s32, f32, void*, f32) const {}
	virtual void getKeyBasedValue(const SKeys&, const void*, s32, void*, f32) const {}
	//! Writes one value into a target.
	virtual void applyValue(const void* value, void* target) const = 0;
	//! Reads the target's current value.
	virtual void retrieveValue(void* target, void* out) const;
	//! Turns a rest value as the records hold it into a value of the kind.
	virtual void getRestValue(const void* rest, void* out) const;
	//! Bytes of the default value block the kind reads (0: none).
	virtual u32 getDefaultBytes() const { return 0; }
	//! Where sampling by time ends: the one-key or two-key operation.
	virtual void getSample(const SKeys& k, const void* def, const SSample& s, void* out) const
	{
		if (s.Single)
			getKeyBasedValue(k, def, s.Key0, out);
		else
			getKeyBasedValue(k, def, s.Key0, s.Key1, s.Fraction, out);
	}
	virtual void applySample(const SKeys& k, const void* def, const SSample& s, void* target) const
	{
		if (s.Single)
			applyKeyBasedValue(k, def, s.Key0, target);
		else
			applyKeyBasedValue(k, def, s.Key0, s.Key1, s.Fraction, target);
	}
};

//! The shared handler of one channel type. Holds no data.
class CAnimationTrackEx
{
public:
	explicit CAnimationTrackEx(const IValueKind& kind) : Kind(kind) {}
	virtual ~CAnimationTrackEx() {}
	virtual const c8* getName() const = 0;

	s32 getValueSize() const { return Kind.getValueSize(); }
	const IValueKind& kind() const { return Kind; }

	void getBlendedValue(void* values, f32* weights, s32 count, void* out) const
	{
		Kind.getBlendedValue(values, weights, count, out);
	}
	void applyBlendedValue(void* values, f32* weights, s32 count, void* target) const
	{
		Kind.applyBlendedValue(values, weights, count, target);
	}
	//! The blend mixed into out by weight (kinds without weighting leave it).
	void getBlendedValue(void* values, f32* weights, s32 count, void* out, f32 weight) const
	{
		Kind.getBlendedValue(values, weights, count, out, weight);
	}
	void getKeyBasedValue(const collada::CResImage& img, const collada::SAnimation& a, s32 key0, s32 key1,
		f32 fraction, void* out) const;
	void getKeyBasedValue(const collada::CResImage& img, const collada::SAnimation& a, s32 key, void* out) const;
	//! The key value mixed into out by weight (kinds without weighting leave it).
	void getKeyBasedValue(const collada::CResImage& img, const collada::SAnimation& a, s32 key0, s32 key1,
		f32 fraction, void* out, f32 weight) const;
	void getKeyBasedValue(
		const collada::CResImage& img, const collada::SAnimation& a, s32 key, void* out, f32 weight) const;
	void applyKeyBasedValue(const collada::CResImage& img, const collada::SAnimation& a, s32 key0, s32 key1,
		f32 fraction, void* target) const;
	void applyKeyBasedValue(const collada::CResImage& img, const collada::SAnimation& a, s32 key, void* target) const;
	// Weighted applying changes nothing.
	void applyBlendedValue(void*, f32*, s32, void*, f32) const {}
	void applyKeyBasedValue(const collada::CResImage&, const collada::SAnimation&, s32, s32, f32, void*, f32) const {}
	void applyKeyBasedValue(const collada::CResImage&, const collada::SAnimation&, s32, void*, f32) const {}

	// Sampling by time (milliseconds); key receives the key found.
	virtual void getValue(const collada::CResImage& img, const collada::SAnimation& a, s32 time, void* out,
		s32& key, bool interpolate) const;
	virtual void applyValue(const collada::CResImage& img, const collada::SAnimation& a, s32 time, void* target,
		s32& key, bool interpolate) const;
	void getValue(const collada::CResImage& img, const collada::SAnimation& a, s32 time, void* out,
		bool interpolate) const
	{
		s32 key = 0;
		getValue(img, a, time, out, key, interpolate);
	}
	void applyValue(const collada::CResImage& img, const collada::SAnimation& a, s32 time, void* target,
		bool interpolate) const
	{
		s32 key = 0;
		applyValue(img, a, time, target, key, interpolate);
	}
	//! Mixes the sampled value into out by weight (kinds without weighting leave it).
	virtual void getValue(const collada::CResImage& img, const collada::SAnimation& a, s32 time, void* out,
		s32& key, f32 weight, bool interpolate) const;
	void getValue(const collada::CResImage& img, const collada::SAnimation& a, s32 time, void* out, f32 weight,
		bool interpolate) const
	{
		s32 key = 0;
		getValue(img, a, time, out, key, weight, interpolate);
	}
	//! Weighted applying changes nothing.
	void applyValue(const collada::CResImage&, const collada::SAnimation&, s32, void*, s32&, f32, bool) const {}
	void applyValue(const collada::CResImage&, const collada::SAnimation&, s32, void*, f32, bool) const {}

	void applyValue(const void* value, void* target) const { Kind.applyValue(value, target); }
	void retrieveValue(void* target, void* out) const { Kind.retrieveValue(target, out); }
	void getRestValue(const void* rest, void* out) const { Kind.getRestValue(rest, out); }
	//! Applies a rest value as the records hold it.
	void applyRestValue(const void* rest, void* target) const;
	//! Whether the animation's keys can be sampled by this kind.
	virtual bool canSample(const collada::CResImage& img, const collada::SAnimation& a) const;
	//! Whether sampling by time is the kind's sample of sampler 0's keys and the
	//! default block and nothing else, so that a holder may resolve them once
	//! and sample them with the operations below.
	virtual bool samplesByKeys() const { return true; }
	//! Sampling by time on keys resolved beforehand (resolveKeys with the kind's
	//! key bytes, defaultValue with its default bytes); key holds the key found
	//! last, where the search starts, and receives the key found.
	void getValueOfKeys(const SKeys& k, const void* def, s32 time, void* out, s32& key, bool interpolate) const
	{
		const SSample s = locateFrom(k, time, interpolate, key);
		Kind.getSample(k, def, s, out);
		key = s.Key0;
	}
	void applyValueOfKeys(const SKeys& k, const void* def, s32 time, void* target, s32& key, bool interpolate) const
	{
		const SSample s = locateFrom(k, time, interpolate, key);
		Kind.applySample(k, def, s, target);
		key = s.Key0;
	}

protected:
	//! The animation's keys as this kind reads them, and its default block;
	//! false when the keys do not fit the image.
	bool keysOf(const collada::CResImage& img, const collada::SAnimation& a, SKeys& k, const void*& def) const;

	const IValueKind& Kind;
};

//! One animation of an asset file, reference counted; it samples its own
//! animation with the kind's rules.
class CAnimationTrack : public IReferenceCounted
{
public:
	CAnimationTrack(const collada::CResImage& img, const collada::SAnimation& animation, const IValueKind& kind);
	virtual const c8* getName() const = 0;
	const collada::SAnimation* getAnimation() const { return Animation; }
	const collada::CResImage& getImage() const { return Img; }
	//! Whether the keys lie inside the image (at least one key).
	bool isValid() const { return Valid; }
	//! The first and last key times (0 for an invalid track).
	s32 getFirstTime() const { return Valid ? Keys.Times[0] : 0; }
	s32 getLastTime() const { return Valid ? Keys.Times[Keys.Count - 1] : 0; }

	s32 getValueSize() const { return Kind.getValueSize(); }
	void getBlendedValue(void* values, f32* weights, s32 count, void* out) const
	{
		Kind.getBlendedValue(values, weights, count, out);
	}
	void applyBlendedValue(void* values, f32* weights, s32 count, void* target) const
	{
		Kind.applyBlendedValue(values, weights, count, target);
	}
	void getKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* out) const;
	void getKeyBasedValue(s32 key, void* out) const;
	void applyKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* target) const;
	void applyKeyBasedValue(s32 key, void* target) const;
	//! The blend mixed into out by weight (kinds without weighting leave it).
	virtual void getBlendedValue(void* values, f32* weights, s32 count, void* out, f32 weight) const
	{
		Kind.getBlendedValue(values, weights, count, out, weight);
	}
	void applyBlendedValue(void* values, f32* weights, s32 count, void* target, f32 weight) const
	{
		getBlendedValue(values, weights, count, target, weight);
	}
	//! The key value mixed into out by weight (kinds without weighting leave it).
	virtual void getKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* out, f32 weight) const;
	virtual void getKeyBasedValue(s32 key, void* out, f32 weight) const;
	// Weighted applying of keys changes nothing.
	void applyKeyBasedValue(s32, s32, f32, void*, f32) const {}
	void applyKeyBasedValue(s32, void*, f32) const {}
	//! The handler of the same kind (null for kinds without one).
	virtual const CAnimationTrackEx* getAnimationTrackEx() const = 0;

	virtual void getValue(s32 time, void* out, s32& key, bool interpolate);
	virtual void applyValue(s32 time, void* target, s32& key, bool interpolate);
	void getValue(s32 time, void* out, bool interpolate)
	{
		s32 key = 0;
		getValue(time, out, key, interpolate);
	}
	void applyValue(s32 time, void* target, bool interpolate)
	{
		s32 key = 0;
		applyValue(time, target, key, interpolate);
	}
	virtual void getValue(s32 time, void* out, s32& key, f32 weight, bool interpolate);
	void getValue(s32 time, void* out, f32 weight, bool interpolate)
	{
		s32 key = 0;
		getValue(time, out, key, weight, interpolate);
	}
	//! Weighted applying changes nothing.
	void applyValue(s32, void*, s32&, f32, bool) {}
	void applyValue(s32, void*, f32, bool) {}

protected:
	collada::CResImage Img;
	const collada::SAnimation* Animation;
	const IValueKind& Kind;
	SKeys Keys;
	const void* Default;
	bool Valid;
};

// The kinds. Each has a handler (Name##Ex, one instance from getInstance())
// and a per-animation track (Name).
#define RUV_ANIMATION_KIND(Name)                                                                                   \
	class Name##Ex : public CAnimationTrackEx                                                                      \
	{                                                                                                              \
	public:                                                                                                        \
		Name##Ex();                                                                                                \
		const c8* getName() const override { return #Name "Ex"; }                                                  \
		static Name##Ex* getInstance();                                                                            \
	};                                                                                                             \
	class Name : public CAnimationTrack                                                                            \
	{                                                                                                              \
	public:                                                                                                        \
		Name(const collada::CResImage& img, const collada::SAnimation& animation);                                 \
		const c8* getName() const override { return #Name; }                                                       \
		const CAnimationTrackEx* getAnimationTrackEx() const override { return Name##Ex::getInstance(); }         \
	};

RUV_ANIMATION_KIND(CPosition)
RUV_ANIMATION_KIND(CPositionX)
RUV_ANIMATION_KIND(CPositionY)
RUV_ANIMATION_KIND(CPositionZ)
RUV_ANIMATION_KIND(CQuaternion)
RUV_ANIMATION_KIND(CWeight)
RUV_ANIMATION_KIND(CLightColor)
RUV_ANIMATION_KIND(CVisibility)
RUV_ANIMATION_KIND(CTransparency)
RUV_ANIMATION_KIND(CFloat)
RUV_ANIMATION_KIND(CVector3d)

#undef RUV_ANIMATION_KIND

//! Rotation by angle keys about the axis the output already holds.
class CQuaternionAngleEx : public CAnimationTrackEx
{
public:
	CQuaternionAngleEx();
	const c8* getName() const override { return "CQuaternionAngleEx"; }
	static CQuaternionAngleEx* getInstance();
};

class CQuaternionAngle : public CAnimationTrack
{
public:
	CQuaternionAngle(const collada::CResImage& img, const collada::SAnimation& animation);
	const c8* getName() const override { return "CQuaternionAngle"; }
	const CAnimationTrackEx* getAnimationTrackEx() const override { return CQuaternionAngleEx::getInstance(); }
	using CAnimationTrack::getBlendedValue;
	using CAnimationTrack::getKeyBasedValue;
	//! The track weights as a rotation does, where its handler does not.
	void getBlendedValue(void* values, f32* weights, s32 count, void* out, f32 weight) const override;
	//! The track's own weighting: a rotation about y mixed in, whatever the output holds.
	void getKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* out, f32 weight) const override;
	void getKeyBasedValue(s32 key, void* out, f32 weight) const override;
};

//! A track of ten 32-bit words per key, named for scale, rotation and translation;
//! nothing interprets the words. Abstract: a holder gives it a name and a handler.
class CSrt : public CAnimationTrack
{
public:
	CSrt(const collada::CResImage& img, const collada::SAnimation& animation);
	//! The ten words of key0 (key1 and the fraction are not used).
	void GetKeyBasedValue(s32 key0, s32 key1, f32 fraction, void* out);
	//! The ten words of the key.
	void GetKeyBasedValue(s32 key, void* out);
};

//! A texture matrix from offset, rotation (degrees) and scale, one channel and
//! one sampler per animated component.
class CTextureTransformEx : public CAnimationTrackEx
{
public:
	CTextureTransformEx();
	const c8* getName() const override { return "CTextureTransformEx"; }
	static CTextureTransformEx* getInstance();
	using CAnimationTrackEx::applyValue;
	using CAnimationTrackEx::getValue;
	//! Samples every channel into five floats starting from the default value.
	void getValue(const collada::CResImage& img, const collada::SAnimation& a, s32 time, void* out, s32& key,
		bool interpolate) const override;
	void applyValue(const collada::CResImage&, const collada::SAnimation&, s32, void*, s32&, bool) const override {}
	void getValue(const collada::CResImage&, const collada::SAnimation&, s32, void*, s32&, f32, bool) const override {}
	bool canSample(const collada::CResImage& img, const collada::SAnimation& a) const override;
	//! Each component has keys of its own.
	bool samplesByKeys() const override { return false; }
	//! The five components at a time; false when the animation cannot be sampled.
	static bool sample(const collada::CResImage& img, const collada::SAnimation& a, s32 time, f32* out,
		bool interpolate);
};

class CTextureTransform : public CAnimationTrack
{
public:
	CTextureTransform(const collada::CResImage& img, const collada::SAnimation& animation);
	const c8* getName() const override { return "CTextureTransform"; }
	const CAnimationTrackEx* getAnimationTrackEx() const override { return CTextureTransformEx::getInstance(); }
	using CAnimationTrack::applyValue;
	using CAnimationTrack::getValue;
	void getValue(s32, void*, s32&, bool) override {}
	void getValue(s32, void*, s32&, f32, bool) override {}
	//! Samples and writes the matrix into the material.
	void applyValue(s32 time, void* target, s32& key, bool interpolate) override;
};

//! The image an image object shows, switched key by key, looping on the last
//! key time. Its value is the texture (pointer-sized); it has no handler.
class CImageFileList : public CAnimationTrack
{
public:
	CImageFileList(const collada::CResImage& img, const collada::SAnimation& animation, collada::CResFile* file);
	const c8* getName() const override { return "CImageFileList"; }
	const CAnimationTrackEx* getAnimationTrackEx() const override { return nullptr; }
	using CAnimationTrack::applyValue;
	using CAnimationTrack::getValue;
	//! The key at the time modulo the period (no interpolation).
	void getValue(s32 time, void* out);
	void getValue(s32 time, void* out, s32& key);
	//! The key at or before the time, without the modulo.
	void getValue(s32 time, void* out, s32& key, bool interpolate) override;
	void applyValue(s32 time, void* target, s32& key, bool interpolate) override;
	s32 getPeriod() const { return Period; }

private:
	void writeKey(s32 key, void* out) const;

	s32 Period;
	//! Holds the key frames' textures; kept loaded by the track's holder.
	collada::CResFile* File;
};

//! Which material colour a colour kind drives: group 0 diffuse, 1 ambient,
//! 2 specular, 3 emissive; component 0 the whole colour, 1 to 4 red, green, blue, alpha.
class CMaterialColorEx : public CAnimationTrackEx
{
public:
	CMaterialColorEx(u32 group, u32 component);
	const c8* getName() const override { return "CMaterialColorEx"; }
	u32 getGroup() const { return Group; }
	u32 getComponent() const { return Component; }
	//! The handler of a group and component; null out of range.
	static CMaterialColorEx* getInstance(u32 group, u32 component);

private:
	u32 Group, Component;
};

class CMaterialColor : public CAnimationTrack
{
public:
	CMaterialColor(const collada::CResImage& img, const collada::SAnimation& animation, u32 group, u32 component);
	const c8* getName() const override { return "CMaterialColor"; }
	const CAnimationTrackEx* getAnimationTrackEx() const override
	{
		return CMaterialColorEx::getInstance(Group, Component);
	}
	u32 getGroup() const { return Group; }
	u32 getComponent() const { return Component; }

private:
	u32 Group, Component;
};

//! The material colour group and component of a channel type, false for others.
bool materialColorOf(u32 type, u32& group, u32& component);

} // namespace animation_track
} // namespace ruv

#endif
