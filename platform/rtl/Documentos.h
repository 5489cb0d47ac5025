#pragma once
// Brazilian registry numbers: CNPJ (companies) and CPF (people), with their
// check digits.

#include <QString>

namespace zorv {

// Only the digits of a text ("12.345.678/0001-95" -> "12345678000195").
QString fSohNumeros(const QString &text);

bool cnpjValido(const QString &cnpj);
bool cpfValido(const QString &cpf);

// The full number from its first 12 (CNPJ) or 9 (CPF) digits.
QString completaCnpj(const QString &base12);
QString completaCpf(const QString &base9);

// "12.345.678/0001-95" and "123.456.789-09".
QString formataCnpj(const QString &cnpj);
QString formataCpf(const QString &cpf);

} // namespace zorv
