// One scene frame (update, then drawAll through the GL ES driver whose GL calls are
// counted and not executed) beside OpenSceneGraph running the same tree of transforms
// through its update and cull visitors. Trees of 1,000 and 10,000 nodes, depth 6,
// every tenth node animated (turned each frame), every fifth one transparent; every
// node carries a small quad. After the run the program prints the time ratios.
//
// Instructions per node per frame under callgrind: run one case alone and collect only
// its frame function, for example
//   valgrind --tool=callgrind --toggle-collect='*measuredFrame*' ./bench_scene_frame --callgrind engine 10000 20
// (cases: engine, osg); Ir divided by frames and nodes is the figure.

#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "bench/support/RatioReporter.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SMaterial.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "engine/xml/IAttributes.h"

#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/Viewport>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>
#include <osgUtil/UpdateVisitor>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ruv;

namespace
{

// The tree: node i (breadth first, depth at most 6) with its parent index and offset.
struct STree
{
	struct SNode
	{
		int Parent;
		f32 X, Y, Z;
		bool Animated, Transparent;
	};
	std::vector<SNode> Nodes;

	explicit STree(int count)
	{
		int branching = 2;
		while (levelSum(branching) < count)
			++branching;
		for (int i = 0; i < count; ++i)
		{
			SNode n;
			// a complete tree filled breadth first: the root's children, then each node's
			n.Parent = i < branching ? -1 : (i - branching) / branching;
			const int k = i % branching;
			const int level = depthOf(i, branching);
			const f32 spread = 40.f / (f32)(level + 1);
			n.X = ((f32)k - (f32)(branching - 1) * 0.5f) * spread;
			n.Y = (f32)((i * 7) % 5 - 2) * spread * 0.2f;
			n.Z = level == 0 ? 200.f : 10.f;
			n.Animated = i % 10 == 0;
			n.Transparent = i % 5 == 1;
			Nodes.push_back(n);
		}
	}
	static int levelSum(int b)
	{
		int sum = 0, p = 1;
		for (int d = 0; d < 6; ++d)
			sum += (p *= b);
		return sum;
	}
	static int depthOf(int i, int b)
	{
		int level = 0, first = 0, width = b;
		while (i >= first + width)
		{
			first += width;
			width *= b;
			++level;
		}
		return level;
	}
};

// ---- the engine's side

//! Turns its node about y by the scene time.
class CTurn : public scene::ISceneNodeAnimator
{
public:
	void animateNode(scene::ISceneNode* node, u32 timeMs) override
	{
		node->setRotation(core::quaternion(0.f, (f32)timeMs * 0.001f, 0.f));
	}
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }
};

//! A small quad drawn with its material in the automatic pass.
class CQuadNode : public scene::ISceneNode
{
public:
	CQuadNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, const core::vector3df& pos, bool transparent)
		: ISceneNode(parent, mgr, -1, pos), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
		Material.setMaterialType(transparent ? video::EMT_TRANSPARENT_VERTEX_ALPHA : video::EMT_SOLID);
		Material.setFlag(video::EMF_LIGHTING, false);
		const video::SColor c(transparent ? 128 : 255, 200, 100, 50);
		V[0] = video::S3DVertex(-1, -1, 0, 0, 0, -1, c, 0, 1);
		V[1] = video::S3DVertex(1, -1, 0, 0, 0, -1, c, 1, 1);
		V[2] = video::S3DVertex(1, 1, 0, 0, 0, -1, c, 1, 0);
		V[3] = video::S3DVertex(-1, 1, 0, 0, 0, -1, c, 0, 0);
	}
	void OnRegisterSceneNode() override
	{
		if (!isVisible())
			return;
		SceneManager->registerNodeForRendering(this, &Material, nullptr, scene::ESNRP_AUTOMATIC);
		ISceneNode::OnRegisterSceneNode();
	}
	void render(void*) override
	{
		static const u16 idx[6] = {0, 1, 2, 0, 2, 3};
		video::IVideoDriver* d = SceneManager->getVideoDriver();
		d->setTransform(video::ETS_WORLD, AbsoluteTransformation);
		d->setMaterial(Material);
		d->drawVertexPrimitiveList(V, idx, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES, video::EIT_16BIT,
			nullptr);
	}
	const core::aabbox3df& getBoundingBox() const override { return Box; }

	core::aabbox3df Box;
	video::SMaterial Material;
	video::S3DVertex V[4];
};

struct SEngineScene
{
	explicit SEngineScene(const STree& tree) : Counter(false)
	{
		setProcessBufferHeapSize(262144);
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(480, 320);
		Driver = new video::COpenGLESDriver(p, nullptr);
		Driver->initDriver(p.WindowSize, false, false);
		Smgr = new scene::CSceneManager(Driver, nullptr, nullptr);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
		CTurn* turn = new CTurn();
		std::vector<scene::ISceneNode*> nodes;
		for (const STree::SNode& n : tree.Nodes)
		{
			scene::ISceneNode* parent = n.Parent < 0 ? Smgr->getRootSceneNode() : nodes[n.Parent];
			CQuadNode* q = new CQuadNode(parent, Smgr, core::vector3df(n.X, n.Y, n.Z), n.Transparent);
			if (n.Animated)
				q->addAnimator(turn);
			q->drop();
			nodes.push_back(q);
		}
		turn->drop();
	}
	~SEngineScene()
	{
		Smgr->drop();
		Driver->drop();
		setProcessBufferHeapSize(0);
	}
	video::CGLCallCounter Counter;
	video::COpenGLESDriver* Driver;
	scene::CSceneManager* Smgr;
};

__attribute__((noinline)) void measuredFrameEngine(SEngineScene& s)
{
	s.Smgr->update(16.f);
	s.Driver->beginScene();
	s.Smgr->drawAll();
	s.Driver->endScene();
}

// ---- OpenSceneGraph's side

//! Turns its transform about y by the frame time, around its own offset.
class CTurnCallback : public osg::NodeCallback
{
public:
	explicit CTurnCallback(const osg::Vec3& offset) : Offset(offset) {}
	void operator()(osg::Node* node, osg::NodeVisitor* nv) override
	{
		const double t = nv->getFrameStamp() ? nv->getFrameStamp()->getSimulationTime() : 0.0;
		static_cast<osg::MatrixTransform*>(node)->setMatrix(
			osg::Matrix::rotate(t, osg::Vec3(0, 1, 0)) * osg::Matrix::translate(Offset));
		traverse(node, nv);
	}
	osg::Vec3 Offset;
};

struct SOsgScene
{
	explicit SOsgScene(const STree& tree)
	{
		Root = new osg::Group;
		osg::ref_ptr<osg::Vec3Array> quad = new osg::Vec3Array;
		for (const osg::Vec3& v : {osg::Vec3(-1, -1, 0), osg::Vec3(1, -1, 0), osg::Vec3(1, 1, 0), osg::Vec3(-1, 1, 0)})
			quad->push_back(v);
		osg::ref_ptr<osg::StateSet> transparent = new osg::StateSet;
		transparent->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
		std::vector<osg::MatrixTransform*> nodes;
		for (const STree::SNode& n : tree.Nodes)
		{
			const osg::Vec3 offset(n.X, n.Y, n.Z);
			osg::ref_ptr<osg::MatrixTransform> t = new osg::MatrixTransform(osg::Matrix::translate(offset));
			osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
			g->setVertexArray(quad.get());
			g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_FAN, 0, 4));
			if (n.Transparent)
				g->setStateSet(transparent.get());
			t->addChild(g.get());
			if (n.Animated)
				t->setUpdateCallback(new CTurnCallback(offset));
			(n.Parent < 0 ? Root.get() : nodes[n.Parent])->addChild(t.get());
			nodes.push_back(t.get());
		}
		Update = new osgUtil::UpdateVisitor;
		Cull = new osgUtil::CullVisitor;
		Graph = new osgUtil::StateGraph;
		Stage = new osgUtil::RenderStage;
		Stamp = new osg::FrameStamp;
		Viewport = new osg::Viewport(0, 0, 480, 320);
		Projection = new osg::RefMatrix(osg::Matrix::perspective(72.0, 1.5, 1.0, 3000.0));
		View = new osg::RefMatrix(osg::Matrix::lookAt(osg::Vec3(0, 0, 0), osg::Vec3(0, 0, 100), osg::Vec3(0, 1, 0)));
		Update->setFrameStamp(Stamp.get());
		Cull->setFrameStamp(Stamp.get());
	}

	osg::ref_ptr<osg::Group> Root;
	osg::ref_ptr<osgUtil::UpdateVisitor> Update;
	osg::ref_ptr<osgUtil::CullVisitor> Cull;
	osg::ref_ptr<osgUtil::StateGraph> Graph;
	osg::ref_ptr<osgUtil::RenderStage> Stage;
	osg::ref_ptr<osg::FrameStamp> Stamp;
	osg::ref_ptr<osg::Viewport> Viewport;
	osg::ref_ptr<osg::RefMatrix> Projection;
	osg::ref_ptr<osg::RefMatrix> View;
	int Frame = 0;
};

__attribute__((noinline)) void measuredFrameOsg(SOsgScene& s)
{
	++s.Frame;
	s.Stamp->setFrameNumber(s.Frame);
	s.Stamp->setSimulationTime(s.Frame * 0.016);
	s.Update->setTraversalNumber(s.Frame);
	s.Root->accept(*s.Update);

	osgUtil::CullVisitor& cv = *s.Cull;
	cv.reset();
	cv.setTraversalNumber(s.Frame);
	cv.setStateGraph(s.Graph.get());
	cv.setRenderStage(s.Stage.get());
	s.Stage->reset();
	s.Graph->clean();
	s.Stage->setViewport(s.Viewport.get());
	cv.pushViewport(s.Viewport.get());
	cv.pushProjectionMatrix(s.Projection.get());
	cv.pushModelViewMatrix(s.View.get(), osg::Transform::ABSOLUTE_RF);
	s.Root->accept(cv);
	cv.popModelViewMatrix();
	cv.popProjectionMatrix();
	cv.popViewport();
	s.Stage->sort();
	s.Graph->prune();
}

// ---- runs

void BM_Engine(benchmark::State& st)
{
	const STree tree((int)st.range(0));
	SEngineScene s(tree);
	for (auto _ : st)
		measuredFrameEngine(s);
	st.counters["calls"] = benchmark::Counter((double)s.Counter.total() / (double)st.iterations());
	st.counters["culled"] = s.Smgr->getParameters()->getAttributeAsInt("culled");
}

void BM_Osg(benchmark::State& st)
{
	const STree tree((int)st.range(0));
	SOsgScene s(tree);
	for (auto _ : st)
		measuredFrameOsg(s);
}

int runCallgrindCase(const char* which, int nodes, int frames)
{
	const STree tree(nodes);
	if (!std::strcmp(which, "engine"))
	{
		SEngineScene s(tree);
		for (int f = 0; f < frames; ++f)
			measuredFrameEngine(s);
		return 0;
	}
	if (!std::strcmp(which, "osg"))
	{
		SOsgScene s(tree);
		for (int f = 0; f < frames; ++f)
			measuredFrameOsg(s);
		return 0;
	}
	return 1;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 5 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
	// one job per tree size, so that the ratio compares frames of the same tree
	for (long n : {1000, 10000})
	{
		const std::string job = "frame" + std::to_string(n);
		benchmark::RegisterBenchmark((job + "/engine").c_str(), BM_Engine)->Arg(n)->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark((job + "/osg").c_str(), BM_Osg)->Arg(n)->Unit(benchmark::kMicrosecond);
	}
	return kvbench::runWithRatios(argc, argv, "engine");
}
