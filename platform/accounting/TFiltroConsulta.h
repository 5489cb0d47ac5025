#pragma once
// TFiltroConsulta: the filter a statement's parameter screen fills and hands
// to the screen that shows the result (through a parameter array, so it is
// an object): the companies, the period, the chart and the book.

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

namespace zorv {

class TFiltroConsulta : public QObject {
    Q_OBJECT
public:
    explicit TFiltroConsulta(QObject *owner = nullptr) : QObject(owner) {}

    QList<int> Empresas;    // the company, its ticked branches or the companies of a group
    QDate DatIni;
    QDate DatFin;
    int PlanoContas = 0;    // the companies' chart (0: not given)
    int Contabilizacao = 0; // book: 1 fiscal, 2 corporate (0: any)
    bool IgnoraZer = false; // ignore the year-end zeroing entries

    // The analytic balance conference's further choices: the account and
    // cost-centre ranges (codes; 0 none), the participant detail, the
    // balance columns ticked (their captions as one text) and the sign
    // presentation (0 "-" before, 1 "-" after, 2 parentheses).
    int CtaIni = 0;
    int CtaFin = 0;
    int CCIni = 0;
    int CCFin = 0;
    bool DetalharParticipante = false;
    bool AgruparPorCNPJ = false;
    bool AgruparPorCPF = false;
    bool ContasSemCC = false;
    QString ColunasSaldo;
    int Sinais = 0;

    // "1,2,3": the companies as a comma list ("" when none).
    QString EmpresasTexto() const;
    // Reads "1, 2,3" (blanks and repeats dropped); false when a part is not
    // a positive number (the list is left as it was).
    bool SetEmpresasTexto(const QString &texto);
    void Limpa();
};

} // namespace zorv
