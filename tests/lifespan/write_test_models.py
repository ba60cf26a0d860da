"""Writes the tiny remaining-life models the lifespan tests load.

usage: write_test_models.py <linear.onnx> <wrong-input.onnx>

linear.onnx: input "features" [1, 12] float, output "variable" [1, 1]:
    variable = (features . WEIGHTS) / features[11]
The division by the "SMART supported" feature lets a test make the model answer
NaN (0 / 0) or an infinity (x / 0) on purpose.

wrong-input.onnx: the same graph with its input named "x", so running it with
the input name "features" fails inside the runtime.
"""
import sys

import onnx
from onnx import TensorProto, helper

# score, hours, temperature, reallocated, pending, uncorrectable, life, used,
# SSD, predict failure, TB written, SMART supported
WEIGHTS = [100.0, 128.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, -300.0, 100.0, 0.0]


def build(input_name):
    weights = helper.make_tensor("weights", TensorProto.FLOAT, [12, 1], WEIGHTS)
    starts = helper.make_tensor("starts", TensorProto.INT64, [1], [11])
    ends = helper.make_tensor("ends", TensorProto.INT64, [1], [12])
    axes = helper.make_tensor("axes", TensorProto.INT64, [1], [1])
    nodes = [
        helper.make_node("MatMul", [input_name, "weights"], ["weighted"]),
        helper.make_node("Slice", [input_name, "starts", "ends", "axes"], ["smart"]),
        helper.make_node("Div", ["weighted", "smart"], ["variable"]),
    ]
    graph = helper.make_graph(
        nodes, "lifespan_test",
        [helper.make_tensor_value_info(input_name, TensorProto.FLOAT, [1, 12])],
        [helper.make_tensor_value_info("variable", TensorProto.FLOAT, [1, 1])],
        [weights, starts, ends, axes])
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13)])
    model.ir_version = 7
    onnx.checker.check_model(model)
    return model


onnx.save(build("features"), sys.argv[1])
onnx.save(build("x"), sys.argv[2])
