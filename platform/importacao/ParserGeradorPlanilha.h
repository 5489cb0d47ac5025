#pragma once
// TParserGeradorPlanilha: turns one line of a ";" file into the texts of a
// layout's fields. A layout says which column holds each field (by the
// field's caption, "Código", "Classificação", …; column 1 is A, 26 is Z);
// getValoresPorCampos gives, for the captions asked, the text of that
// column of the line.
//
// Captions the layout gives no column are absent from the answer; a column
// past the end of the line gives "". Captions compare exactly (accents and
// case as stored). Texts are given as they are, untrimmed.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorv {

struct ColunaGeradorPlanilha {
    QString campo;   // the field's caption
    int coluna = 0;  // 1 (A) … 26 (Z)
};

// A stored layout as the parser reads it: its columns. The layout
// managers of the chart and cost-centre files give theirs.
class IGeradorPlanilha {
public:
    virtual ~IGeradorPlanilha() = default;
    virtual QList<ColunaGeradorPlanilha> ColunasGerador() const = 0;
};

class TParserGeradorPlanilha {
public:
    // The columns of a stored layout (setColunas with what it gives).
    void setDAOGerador(const IGeradorPlanilha &gerador) { setColunas(gerador.ColunasGerador()); }
    // The layout's columns; a column outside 1…26 is ignored. When a caption
    // appears twice, the last one counts.
    void setColunas(const QList<ColunaGeradorPlanilha> &colunas);
    // The column of a caption, 0 when the layout gives none.
    int Coluna(const QString &campo) const { return m_colunas.value(campo, 0); }

    QHash<QString, QString> getValoresPorCampos(const QStringList &campos, const QStringList &valores) const;

private:
    QHash<QString, int> m_colunas;
};

} // namespace zorv
