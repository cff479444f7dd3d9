// The scene node's transformation work beside GLM doing the same job: the relative
// matrix rebuilt from a rotation quaternion, a scale and a position, and the absolute
// matrix as the product with the parent's, for a chain of nodes whose rotation changes
// every frame. After the run the program prints the time ratio.

#include "bench/support/RatioReporter.h"
#include "engine/scene/ISceneNode.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ruv;

namespace
{

const int kNodes = 1000;

class CBareNode : public scene::ISceneNode
{
public:
	CBareNode(scene::ISceneNode* parent, const core::vector3df& pos) : ISceneNode(parent, nullptr, -1, pos), Box() {}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	core::aabbox3df Box;
};

f32 angleOf(int frame, int i) { return 0.001f * (f32)(frame + i); }

void BM_Engine(benchmark::State& st)
{
	// every node a child of one parent: each update is one rebuild and one product
	CBareNode* parent = new CBareNode(nullptr, core::vector3df(1, 2, 3));
	parent->setRotation(core::quaternion(0.3f, 0.2f, 0.1f));
	parent->updateAbsolutePosition();
	std::vector<CBareNode*> nodes;
	for (int i = 0; i < kNodes; ++i)
	{
		CBareNode* n = new CBareNode(parent, core::vector3df((f32)i, 1, 2));
		n->setScale(core::vector3df(1.5f, 1.5f, 1.5f));
		nodes.push_back(n);
		n->drop();
	}
	int frame = 0;
	for (auto _ : st)
	{
		++frame;
		for (int i = 0; i < kNodes; ++i)
		{
			const f32 a = angleOf(frame, i);
			nodes[i]->setRotation(core::quaternion(0.f, std::sin(a), 0.f, std::cos(a)));
			nodes[i]->updateAbsolutePosition();
		}
		benchmark::DoNotOptimize(nodes[kNodes - 1]->getAbsoluteTransformation()[0]);
	}
	parent->drop();
}

void BM_Glm(benchmark::State& st)
{
	const glm::mat4 parent = glm::translate(glm::mat4(1.f), glm::vec3(1, 2, 3)) *
		glm::mat4_cast(glm::quat(glm::vec3(0.3f, 0.2f, 0.1f)));
	std::vector<glm::vec3> positions, scales(kNodes, glm::vec3(1.5f));
	std::vector<glm::mat4> relative(kNodes), absolute(kNodes);
	for (int i = 0; i < kNodes; ++i)
		positions.push_back(glm::vec3((f32)i, 1, 2));
	int frame = 0;
	for (auto _ : st)
	{
		++frame;
		for (int i = 0; i < kNodes; ++i)
		{
			const f32 a = angleOf(frame, i);
			glm::mat4 r = glm::mat4_cast(glm::quat(std::cos(a), 0.f, std::sin(a), 0.f));
			r[0] *= scales[i].x;
			r[1] *= scales[i].y;
			r[2] *= scales[i].z;
			r[3] = glm::vec4(positions[i], 1.f);
			relative[i] = r;
			absolute[i] = parent * r;
		}
		benchmark::DoNotOptimize(absolute[kNodes - 1][0][0]);
	}
}

} // namespace

int main(int argc, char** argv)
{
	benchmark::RegisterBenchmark("transform/engine", BM_Engine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("transform/glm", BM_Glm)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}
