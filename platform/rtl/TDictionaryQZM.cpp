/*
 * Throws the dictionary's refusals and sorts its keys, outside the template so that one copy
 * serves every value type. The throwers are declared noreturn and must not come back: Items(), for
 * one, would go on to read the end iterator.
 */
#include "platform/rtl/TDictionaryQZM.h"

#include <algorithm>

namespace zorv::dicionario_detalhe {

void erroPropriedadeChaves()
{
    throw EInvalidCastQZM(QStringLiteral("Conversão de tipo inválida: as chaves do dicionário são textos e não podem pertencer a ele."));
}

void erroPropriedadeValores()
{
    throw EInvalidCastQZM(QStringLiteral("Conversão de tipo inválida: só objetos podem pertencer ao dicionário como valores."));
}

void erroValoresEmprestados()
{
    throw EDicionarioQZM(QStringLiteral("O dicionário não é dono dos seus valores: entregue o valor por referência."));
}

void erroChaveDuplicada(const QString &chave)
{
    throw EDicionarioQZM(QStringLiteral("Chave duplicada no dicionário: \"%1\".").arg(chave));
}

void erroChaveAusente(const QString &chave)
{
    throw EDicionarioQZM(QStringLiteral("Chave não encontrada no dicionário: \"%1\".").arg(chave));
}

void erroIndice(qsizetype indice, qsizetype total)
{
    throw EDicionarioQZM(QStringLiteral("Índice %1 fora dos limites do dicionário (%2 itens).").arg(indice).arg(total));
}

QStringList chavesOrdenadas(QStringList chaves)
{
    // Compares by code unit, not by the machine's locale, so "Z" comes before "a". Hash keys are
    // unique, so ties do not arise.
    std::sort(chaves.begin(), chaves.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return chaves;
}

} // namespace zorv::dicionario_detalhe
