#pragma once
// The languages of the reports: the texts of the language items that the
// templates and the titles name by key ("C_TOTAL", "C_TITULO_BALANCETE",
// "C_FORMATO_DATA", ...) and the translation of account and formula names.
//
// Language 0 is "none": the reports speak Portuguese and every item gives
// its default Portuguese text (TextoPadrao). The product has no table of
// translated items or names yet, so no other language is offered
// (Idiomas() is empty) and a translation leaves the names as they are; a
// language chosen anyway falls back to the Portuguese texts.
//
// An unknown key gives the key itself, so a missing item shows up on paper
// instead of vanishing; ExisteItem tells them apart.

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

namespace zorv {

class ClientDataSet;

// TCONF_ITENS_IDIOMASMGR: the language items of the report screens (FDAO_Itens).
class TCONF_ITENS_IDIOMASMGR : public QObject {
    Q_OBJECT
public:
    explicit TCONF_ITENS_IDIOMASMGR(QObject *owner = nullptr);

    // The language the items are read in (0: none, Portuguese).
    void SetIdioma(int idioma) { m_idioma = idioma; }
    int GetIdioma() const { return m_idioma; }

    // The text of the item in the current language ("C_TOTAL" -> "Total").
    QString GetCampoIdiomaItens(const QString &chave) const;
    bool ExisteItem(const QString &chave) const;

    // The languages that can be chosen, code and name (none yet).
    std::vector<std::pair<int, QString>> Idiomas() const;

    // The Portuguese text of an item; the key itself when unknown (existe false).
    static QString TextoPadrao(const QString &chave, bool *existe = nullptr);

private:
    int m_idioma = 0;
};

// What GetTraduzNomeContas translates.
enum TTipoPlanoTraducao { tptContas = 0, tptCentroCustos = 1, tptFormulas = 2 };

// TPLANO_PADRAO_IDIOMASMGR: the names of the accounts (and formula lines) of
// a plan in a language (FDAO_Planos).
class TPLANO_PADRAO_IDIOMASMGR : public QObject {
    Q_OBJECT
public:
    explicit TPLANO_PADRAO_IDIOMASMGR(QObject *owner = nullptr);

    void SetIdioma(int idioma) { m_idioma = idioma; }
    int GetIdioma() const { return m_idioma; }

    // Replaces, in the report data set, the names (campoNome) of the rows
    // whose code (campoChave) has a translation in the language (-1: the
    // current one) for the plan; returns how many were replaced. With
    // language 0, or without translations, the data set is left as it is.
    int GetTraduzNomeContas(ClientDataSet &dados, int tipo, int plano, int idioma = -1,
                            const QString &campoChave = QStringLiteral("BDCODCTA"),
                            const QString &campoNome = QStringLiteral("BDNOMCTA"));

private:
    int m_idioma = 0;
};

} // namespace zorv
