#include "engine/collada/CResImageCheck.h"

#include "engine/core/ruvArray.h"

#include <numeric>
#include <vector>

namespace ruv
{
namespace collada
{

namespace
{

const u32 NONE = 0xFFFFFFFFu;

class Checker
{
public:
	Checker(const CResImage& image, bool post) : Img(image), Post(post), Root(image.root()) {}

	bool run()
	{
		if (!Root || !Img.text(Root->Version))
			return false;
		// a text is terminated in the image when a zero follows it somewhere: one
		// scan for the last zero answers every text check
		for (u32 i = Img.size(); i-- > 0;)
			if (Img.base()[i] == 0)
			{
				LastZero = i;
				HasZero = true;
				break;
			}
		const SCollada& r = *Root;
		if (!lib<SAnimation>(r.Animations) || !lib<SAnimationClip>(r.AnimationClips) ||
			!lib<SCamera>(r.Cameras) || !lib<SLight>(r.Lights) || !lib<SImage>(r.Images) ||
			!lib<SEffect>(r.Effects) || !lib<SMaterial>(r.Materials) || !lib<SGeometry>(r.Geometries) ||
			!lib<SController>(r.Controllers) || !lib<SEmitter>(r.Emitters) || !lib<SForce>(r.Forces) ||
			!lib<SVisualScene>(r.VisualScenes) || !lib<SInstanceEntry>(r.Scene))
			return false;
		for (u32 i = 0; i < r.Animations.Count; ++i)
			if (!animation(*Img.at<SAnimation>(r.Animations, i), false))
				return false;
		if (r.TimedEvents && !events())
			return false;
		for (u32 i = 0; i < r.AnimationClips.Count; ++i)
			if (!optText(Img.at<SAnimationClip>(r.AnimationClips, i)->Name))
				return false;
		for (u32 i = 0; i < r.Cameras.Count; ++i)
		{
			const SCamera* c = Img.at<SCamera>(r.Cameras, i);
			if (!optText(c->ID) || !optText(c->Target))
				return false;
		}
		for (u32 i = 0; i < r.Lights.Count; ++i)
			if (!optText(Img.at<SLight>(r.Lights, i)->ID))
				return false;
		for (u32 i = 0; i < r.Images.Count; ++i)
			if (!image(*Img.at<SImage>(r.Images, i)))
				return false;
		for (u32 i = 0; i < r.Effects.Count; ++i)
			if (!effect(*Img.at<SEffect>(r.Effects, i)))
				return false;
		for (u32 i = 0; i < r.Materials.Count; ++i)
			if (!material(*Img.at<SMaterial>(r.Materials, i)))
				return false;
		for (u32 i = 0; i < r.Geometries.Count; ++i)
		{
			const SGeometry* g = Img.at<SGeometry>(r.Geometries, i);
			const SMesh* mesh = Img.ref<SMesh>(g->MeshData);
			if (!optText(g->ID) || (g->MeshData && (!mesh || !list<SMeshBuffer>(mesh->Buffers, mesh->BufferCount))))
				return false;
		}
		for (u32 i = 0; i < r.Controllers.Count; ++i)
			if (!controller(*Img.at<SController>(r.Controllers, i)))
				return false;
		for (u32 i = 0; i < r.Emitters.Count; ++i)
			if (!optText(Img.at<SEmitter>(r.Emitters, i)->ID))
				return false;
		for (u32 i = 0; i < r.Forces.Count; ++i)
		{
			const SForce* f = Img.at<SForce>(r.Forces, i);
			if (!optText(f->ID) || (f->Params && !Img.array<u32>(f->Params, 7)))
				return false;
		}
		for (u32 i = 0; i < r.Scene.Count; ++i)
		{
			const SInstanceEntry* e = Img.at<SInstanceEntry>(r.Scene, i);
			if (e->InstanceType == SInstanceEntry::VISUAL_SCENE && !instanceURL(e->Instance))
				return false;
		}
		Seen.set_used(Img.size() / 4 + 1);
		for (u32 i = 0; i < Seen.size(); ++i)
			Seen[i] = 0;
		for (u32 i = 0; i < r.VisualScenes.Count; ++i)
		{
			const SVisualScene* vs = Img.at<SVisualScene>(r.VisualScenes, i);
			if (!optText(vs->ID) || !optText(vs->Name) || !list<SNode>(vs->Nodes, vs->NodeCount))
				return false;
			for (u32 k = 0; k < vs->NodeCount; ++k)
				if (!node(Img.array<SNode>(vs->Nodes, vs->NodeCount)[k], 1))
					return false;
		}
		return true;
	}

private:
	template <class T> bool lib(const SLibrary& l) const { return list<T>(l.Data, l.Count); }
	template <class T> bool list(Ref data, u32 count) const { return !count || Img.array<T>(data, count); }
	bool optText(Ref t) const { return !t || (HasZero && t < Img.size() && t <= LastZero); }

	// Records may name one list, or overlapping ones: lists whose entries are checked
	// the same way wherever they are named have each entry checked once. Per word of
	// the image: itself while no entry starting there was checked, else a later word
	// of the same stride, so that a walk skips the runs checked before.
	static u32 firstUnchecked(std::vector<u32>& next, u32 w)
	{
		u32 r = w;
		while (next[r] != r)
			r = next[r];
		while (next[w] != r)
		{
			const u32 n = next[w];
			next[w] = r;
			w = n;
		}
		return r;
	}
	//! Checks count entries from data that no earlier walk of this kind checked; the
	//! list itself lies inside the image.
	template <class T, class F> bool walkOnce(std::vector<u32>& next, Ref data, u32 count, F ok) const
	{
		const T* first = Img.array<T>(data, count);
		if (!first)
			return !count;
		if (next.empty())
		{
			next.resize(Img.size() / 4 + 8);
			std::iota(next.begin(), next.end(), 0u);
		}
		const u32 stride = sizeof(T) / 4, base = data / 4;
		const u64 end = static_cast<u64>(base) + static_cast<u64>(count) * stride;
		for (u32 w = firstUnchecked(next, base); w < end; w = firstUnchecked(next, w + stride))
		{
			if (!ok(first[(w - base) / stride]))
				return false;
			next[w] = w + stride;
		}
		return true;
	}
	// A word that post-processing converts is named by one record only: a second
	// would have it converted twice, and the file is refused then. Found here, before
	// every record naming a shared list has walked it.
	bool claim(const u32& word) const
	{
		if (Post)
			return true;
		if (Claimed.empty())
			Claimed.assign(Img.size() / 128 + 1, 0);
		const u32 at = Img.offsetOf(&word) / 4, bit = 1u << (at % 32);
		u32& marks = Claimed[at / 32];
		if (marks & bit)
			return false;
		marks |= bit;
		return true;
	}

	// An index field: before post-processing an index below count (or NONE where
	// allowed); after it, the offset of such an element (or 0).
	bool index(u32 v, const SLibrary& target, u32 size, bool optional) const
	{
		if (!Post)
			return v < target.Count || (optional && v == NONE);
		if (!v)
			return optional;
		return v >= target.Data && (v - target.Data) % size == 0 && (v - target.Data) / size < target.Count;
	}

	bool animation(const SAnimation& a, bool sequence) const
	{
		if (!optText(a.ID) || !list<SSource>(a.Sources, a.SourceCount) || !list<SSampler>(a.Samplers, a.SamplerCount))
			return false;
		const SLibrary sources{a.SourceCount, a.Sources};
		if (!walkOnce<SSource>(SourceRuns, a.Sources, a.SourceCount,
				[this](const SSource& s) { return list<u32>(s.Values, s.Count); }))
			return false;
		// a sequence converts only its first sampler
		const u32 samplers = sequence ? (a.SamplerCount ? 1 : 0) : a.SamplerCount;
		for (u32 i = 0; i < samplers; ++i)
		{
			const SSampler* s = Img.at<SSampler>(SLibrary{a.SamplerCount, a.Samplers}, i);
			if (!index(s->Input, sources, sizeof(SSource), false) || !index(s->Output, sources, sizeof(SSource), false))
				return false;
			if (!sequence && (!index(s->InTangent, sources, sizeof(SSource), true) ||
								 !index(s->OutTangent, sources, sizeof(SSource), true)))
				return false;
			if (!sequence &&
				(!claim(s->Input) || !claim(s->Output) || !claim(s->InTangent) || !claim(s->OutTangent)))
				return false;
		}
		if (a.Channel)
		{
			const SChannel* c = Img.ref<SChannel>(a.Channel);
			if (!c || !optText(c->Target))
				return false;
		}
		return true;
	}

	bool events() const
	{
		const STimedEvents* e = Img.ref<STimedEvents>(Root->TimedEvents);
		if (!e || !list<s32>(e->Times, e->Count) || !list<SEventGroup>(e->Groups, e->Count))
			return false;
		for (u32 i = 0; i < e->Count; ++i)
		{
			const SEventGroup* g = Img.at<SEventGroup>(SLibrary{e->Count, e->Groups}, i);
			if (!list<Ref>(g->Names, g->Count) ||
				!walkOnce<Ref>(TextRuns, g->Names, g->Count, [this](const Ref& t) { return optText(t); }))
				return false;
		}
		return true;
	}

	bool image(const SImage& im) const
	{
		if (!optText(im.ID) || !optText(im.FileName))
			return false;
		if (!im.Sequence)
			return true;
		const SImageSequence* seq = Img.ref<SImageSequence>(im.Texture);
		if (!seq || !animation(seq->Animation, true))
			return false;
		const u32 frames = CResImageCheck::frameCount(Img, seq->Animation);
		if (frames)
		{
			const SSource* names = Img.at<SSource>(SLibrary{seq->Animation.SourceCount, seq->Animation.Sources}, 2);
			if (!walkOnce<Ref>(TextRuns, names->Values, frames, [this](const Ref& t) { return optText(t); }))
				return false;
		}
		return true;
	}

	bool textures(const SEffect& e, const SColorOrTexture& p, bool converted) const
	{
		if (!p.isTexture())
			return !p.Value || Img.ref<u32>(p.Value);
		const u32* count = Img.ref<u32>(p.Value);
		if (!count)
			return !p.Value;
		if (!Img.contains(p.Value + 4ull, static_cast<u64>(*count) * sizeof(STextureEntry)))
			return false;
		if (!converted)
			return true;
		const STextureEntry* entries = reinterpret_cast<const STextureEntry*>(count + 1);
		for (u32 i = 0; i < *count; ++i)
			if (!index(entries[i].Sampler, SLibrary{e.SamplerCount, e.Samplers}, 4, false) || !claim(entries[i].Sampler))
				return false;
		return true;
	}

	bool effect(const SEffect& e) const
	{
		if (!optText(e.ID) || !list<u32>(e.Samplers, e.SamplerCount) || !list<u32>(e.Images, e.ImageCount))
			return false;
		const u32* samplers = Img.array<u32>(e.Samplers, e.SamplerCount);
		for (u32 i = 0; i < e.SamplerCount; ++i)
			if (!index(samplers[i], SLibrary{e.ImageCount, e.Images}, 4, false) || !claim(samplers[i]))
				return false;
		const u32* images = Img.array<u32>(e.Images, e.ImageCount);
		for (u32 i = 0; i < e.ImageCount; ++i)
			if (!index(images[i], Root->Images, sizeof(SImage), false) || !claim(images[i]))
				return false;
		return textures(e, e.Ambient, true) && textures(e, e.Diffuse, true) && textures(e, e.Specular, true) &&
			textures(e, e.Emission, false) && textures(e, e.Param44, true) && textures(e, e.Transparent, true);
	}

	bool material(const SMaterial& m) const
	{
		return optText(m.ID) && index(m.Effect, Root->Effects, sizeof(SEffect), false) &&
			index(m.Image1, Root->Images, sizeof(SImage), true) && index(m.Image2, Root->Images, sizeof(SImage), true);
	}

	bool controller(const SController& c) const
	{
		if (!optText(c.ID))
			return false;
		if (c.ControllerType != SController::MORPH)
			return true;
		const SMorph* m = Img.ref<SMorph>(c.Data);
		if (!m)
			return !c.Data;
		if (!list<u32>(m->Targets, m->TargetCount) || (m->Weights && !Img.array<u32>(m->Weights, m->TargetCount)))
			return false;
		const u32* targets = Img.array<u32>(m->Targets, m->TargetCount);
		for (u32 i = 0; i < m->TargetCount; ++i)
			if (!index(targets[i], Root->Geometries, sizeof(SGeometry), false) || !claim(targets[i]))
				return false;
		return true;
	}

	bool instanceURL(Ref instance) const
	{
		const SInstance* in = Img.ref<SInstance>(instance);
		return in && optText(in->URL);
	}

	bool bindings(u32 count, Ref data, bool fileBindings) const
	{
		if (!list<SBinding>(data, count))
			return false;
		return walkOnce<SBinding>(fileBindings ? FileBindingRuns : BindingRuns, data, count,
			[this, fileBindings](const SBinding& b) {
				// a binding to another file's material goes by its URL
				return optText(b.FileName) && optText(b.URL) &&
					((fileBindings && b.FileName) || b.Index < Root->Materials.Count);
			});
	}

	bool instance(const SInstanceEntry& e) const
	{
		switch (e.InstanceType)
		{
		case SInstanceEntry::CAMERA:
		case SInstanceEntry::LIGHT:
		case SInstanceEntry::FORCE:
			return instanceURL(e.Instance);
		case SInstanceEntry::CONTROLLER:
		case SInstanceEntry::GEOMETRY:
		{
			const SInstanceGeometry* g = Img.ref<SInstanceGeometry>(e.Instance);
			return g && optText(g->FileName) && optText(g->URL) &&
				bindings(g->BindingCount, g->Bindings, e.InstanceType == SInstanceEntry::GEOMETRY);
		}
		case SInstanceEntry::EMITTER:
		{
			const SInstanceEmitter* em = Img.ref<SInstanceEmitter>(e.Instance);
			return em && optText(em->URL) && bindings(em->BindingCount, em->Bindings, false);
		}
		case SInstanceEntry::MODULAR_SKIN:
			return Img.ref<SInstanceModularSkin>(e.Instance) != nullptr;
		default:
			return true;
		}
	}

	bool node(const SNode& n, u32 depth)
	{
		if (depth > CResImageCheck::MAX_NODE_DEPTH)
			return false;
		// every node record belongs to one parent: no cycle, no shared subtree
		u8& seen = Seen[Img.offsetOf(&n) / 4];
		if (seen)
			return false;
		seen = 1;
		if (!optText(n.ID) || !optText(n.Name) || !optText(n.ScopeID) || !list<SNode>(n.Children, n.ChildCount) ||
			!list<SInstanceEntry>(n.Instances, n.InstanceCount))
			return false;
		if (!walkOnce<SInstanceEntry>(InstanceRuns, n.Instances, n.InstanceCount,
				[this](const SInstanceEntry& e) { return instance(e); }))
			return false;
		for (u32 i = 0; i < n.ChildCount; ++i)
			if (!node(Img.array<SNode>(n.Children, n.ChildCount)[i], depth + 1))
				return false;
		return true;
	}

	const CResImage& Img;
	const bool Post;
	const SCollada* Root;
	core::array<u8> Seen;
	u32 LastZero = 0;
	bool HasZero = false;
	mutable std::vector<u32> SourceRuns, TextRuns, InstanceRuns, BindingRuns, FileBindingRuns;
	mutable std::vector<u32> Claimed;
};

} // namespace

bool CResImageCheck::check(const CResImage& image, bool postProcessed)
{
	return Checker(image, postProcessed).run();
}

u32 CResImageCheck::frameCount(const CResImage& image, const SAnimation& animation)
{
	const SSource* s = image.array<SSource>(animation.Sources, animation.SourceCount);
	if (!s || animation.SourceCount < 3)
		return 0;
	u32 n = s[0].Count;
	if (s[1].Count < n)
		n = s[1].Count;
	if (s[2].Count < n)
		n = s[2].Count;
	return n;
}

} // namespace collada
} // namespace ruv
