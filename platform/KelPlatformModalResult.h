#pragma once
// Modal results: what the button that closed a modal form stands for.

constexpr int ModalResultNone = 0;
constexpr int ModalResultOk = 1;
constexpr int ModalResultCancel = 2;
constexpr int ModalResultAbort = 3;
constexpr int ModalResultRetry = 4;
constexpr int ModalResultIgnore = 5;
constexpr int ModalResultYes = 6;
constexpr int ModalResultNo = 7;
constexpr int ModalResultAll = 8;
constexpr int ModalResultNoToAll = 9;
constexpr int ModalResultYesToAll = 10;
