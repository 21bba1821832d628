import { describe, expect, it } from "vitest";
import { errorAnswerMessage } from "./answer";
import { CONNECTION_FAILED, INVALID_KEY, failureText } from "./failure";

describe("failureText", () => {
  it.each([
    ["TypeError: Failed to fetch", CONNECTION_FAILED],
    ["net::ERR_CONNECTION_REFUSED", CONNECTION_FAILED],
    ["The model `gpt-x` is not supported", '模型 "gpt-x" 不支持，请前往 AI 配置页面更换模型'],
    ["model `gpt-x is not supported", '模型 "unknown" 不支持，请前往 AI 配置页面更换模型'],
    ["model `a` is not supported (invalid_api_key)", '模型 "a" 不支持，请前往 AI 配置页面更换模型'],
    ["model gpt-x is not supported", "model gpt-x is not supported"],
    ["Error: invalid_api_key", INVALID_KEY],
    ["invalid access token", INVALID_KEY],
    ["Invalid Access Token", "Invalid Access Token"],
    ["disk full", "disk full"],
  ])("maps %j", (message, text) => {
    expect(failureText(message)).toBe(text);
  });
});

describe("errorAnswerMessage", () => {
  it.each([
    [502, "", "API error 502"],
    [500, "<html>", "API error 500"],
    [400, '{"error":{"message":"bad"}}', "bad"],
    [400, '{"error":{"message":""}}', '{"error":{"message":""}}'],
    [400, '{"detail":"x"}', '{"detail":"x"}'],
    [400, "null", "null"],
  ])("reads status %i with body %j", (status, body, message) => {
    expect(errorAnswerMessage(status, body)).toBe(message);
  });
});
